/*
 * Checks how command words turn into canvas settings, picture styles and text notes. Words pass
 * through parsed, then go either to a read function, which returns values, or to an apply or add
 * function, which changes a CanvasDocument or its settings. Refused values surface as errors whose
 * message errorOf hands back for comparison. Most tests start from freshCommandSettings, so the
 * expected numbers rest on the built-in canvas, and settings go into a document before pictures or
 * notes are added to it.
 */
#include "Backgrounds/BackgroundPreset.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/ComposeOptions.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/FrameGeometry.h"
#include "Document/File/RawValueEnum.h"
#include "OptionTesting.h"
#include "QStringPrinting.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Filled with one colour because a QImage made from a size starts with undefined pixels. The tests
// here depend on the size alone.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// The size, padding, gap and shadow checked here are the values the tables below expect for an
// option that was not given, so a changed default has to be changed there as well.
TEST(ComposeOptions, StartFromTheBuiltInCanvasNotThePreferences) {
    const CanvasSettings settings = freshCommandSettings();
    EXPECT_EQ(settings.size, QSizeF(1280, 800));
    EXPECT_EQ(settings.padding, 56);
    EXPECT_EQ(settings.gap, 28);
    EXPECT_EQ(settings.background, CanvasBackground::preset);
    EXPECT_EQ(settings.presetID(), BackgroundPreset::defaultPreset().id);
    EXPECT_TRUE(settings.showShadow);
}

TEST(ComposeOptions, ReadTheCanvasSizePaddingGapAndShadow) {
    struct Case {
        QStringList words;
        QSizeF size;
        double padding;
        double gap;
        bool shadow;
    };
    // Numbers out of range are moved to the nearest limit, not refused: 100000x50 becomes 8000 by
    // 200, a padding of 500 becomes 200 and a gap of 1000 becomes 160. Even 1e300 is accepted,
    // being finite. A value such as "-10" may start with a single dash and still be read as a
    // value.
    const Case cases[] = {
        {{}, {1280, 800}, 56, 28, true},
        {{"--size", "1600x900"}, {1600, 900}, 56, 28, true},
        // --size wins and the preset is never read, not even a bad one.
        {{"--size", "800x600", "--canvas", "nonsense"}, {800, 600}, 56, 28, true},
        {{"--canvas", "twitter"}, {1600, 900}, 56, 28, true},
        {{"--canvas", "STORY"}, {1080, 1920}, 56, 28, true},
        // Sides keep to what the editor's size fields allow.
        {{"--size", "100000x50"}, {8000, 200}, 56, 28, true},
        {{"--padding", "-10", "--gap", "1000"}, {1280, 800}, 0, 160, true},
        {{"--padding", "500", "--gap", "-1"}, {1280, 800}, 200, 0, true},
        {{"--padding", "1e300"}, {1280, 800}, 200, 28, true},
        {{"--no-shadow"}, {1280, 800}, 56, 28, false},
        {{"--no-shadow", "--shadow"}, {1280, 800}, 56, 28, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.words.join(' ').toStdString());
        // Each row begins with fresh settings, so a value set by one row cannot carry over into
        // the next.
        const CanvasSettings settings = readCanvasOptions(parsed(test.words), freshCommandSettings());
        EXPECT_EQ(settings.size, test.size);
        EXPECT_EQ(settings.padding, test.padding);
        EXPECT_EQ(settings.gap, test.gap);
        EXPECT_EQ(settings.showShadow, test.shadow);
    }
}

TEST(ComposeOptions, RefuseBadCanvasValuesWithTheirMessages) {
    // Refusal is for values that make no sense, as opposed to those merely out of range. A side of
    // 50 is raised to 200, but a side of 0 is an error, and so are "nan" and "inf", which have no
    // nearest limit to move to or are not finite. The background's message quotes the word without
    // its surrounding spaces, while the others quote the value as typed.
    const std::pair<QStringList, QString> cases[] = {
        {{"--canvas", "Tweet"},
         "--canvas: “Tweet” is not one of Landscape, Wide, Square, Portrait, Story, Twitter."},
        {{"--size", "1600x0"}, "--size: “1600x0” is not one of WIDTHxHEIGHT, e.g. 1600x900."},
        {{"--size", "infx900"}, "--size: “infx900” is not one of WIDTHxHEIGHT, e.g. 1600x900."},
        {{"--padding", "nan"}, "--padding: “nan” is not a number."},
        {{"--gap", "inf"}, "--gap: “inf” is not a number."},
        {{"--background", " nope "},
         "Unknown background “nope”.\nPass a ColorFlow preset id (vistrola backgrounds --ids), none, or "
         "random."},
    };
    for (const auto& [words, message] : cases) {
        SCOPED_TRACE(words.join(' ').toStdString());
        CanvasDocument document;
        // Taken as a copy, not a reference, so it still holds the old settings if the call below
        // changes the document before it fails.
        const CanvasSettings before = document.settings();
        EXPECT_EQ(errorOf([&] { applyCanvasOptions(parsed(words), document, false); }), message);
        // A refused option changes nothing.
        EXPECT_TRUE(document.settings() == before);
    }
}

TEST(ComposeOptions, FindBackgroundsByWordIdTitleAndSuffix) {
    // Calling back() on an empty list is undefined, so the test has to stop here if no presets
    // were loaded.
    ASSERT_FALSE(BackgroundPreset::all().empty());
    const BackgroundPreset& other = BackgroundPreset::all().back();
    // The part of the id after its first colon, so "a:b" gives "b". Without a colon indexOf
    // returns -1 and mid(0) yields the whole id.
    const QString scene = other.id.mid(other.id.indexOf(QLatin1Char(':')) + 1);
    for (const QString& word :
         {QStringLiteral("NONE"), QStringLiteral("  clear "), QStringLiteral("transparent")}) {
        CanvasSettings settings = freshCommandSettings();
        applyBackgroundOption(word, settings);
        EXPECT_EQ(settings.background, CanvasBackground::transparent) << word.toStdString();
        // Choosing no background changes only the kind of background; the preset id stays in the
        // settings.
        EXPECT_EQ(settings.presetID(), BackgroundPreset::defaultPreset().id);
    }
    for (const QString& word :
         {other.id, other.title, other.title.toLower(), scene.toUpper(), QLatin1Char(' ') + scene}) {
        CanvasSettings settings = freshCommandSettings();
        // Fresh settings already use a preset background, so starting from solid is what shows
        // that the option switches the kind and not just the id.
        settings.background = CanvasBackground::solid;
        applyBackgroundOption(word, settings);
        EXPECT_EQ(settings.background, CanvasBackground::preset) << word.toStdString();
        EXPECT_EQ(settings.presetID(), other.id) << word.toStdString();
    }
    CanvasSettings settings = freshCommandSettings();
    applyBackgroundOption(QStringLiteral("Random"), settings);
    EXPECT_EQ(settings.background, CanvasBackground::preset);
    // The pick differs from run to run, so the check is only that the id belongs to a known
    // preset.
    EXPECT_NE(BackgroundPreset::presetWithID(settings.presetID()), nullptr);
}

TEST(ComposeOptions, ReadCropRectanglesAsFractions) {
    // Commas, spaces, x, × and slashes all separate the numbers, and pieces that are empty or not
    // numbers are dropped: "0,a,0,0.5,1" leaves 0, 0, 0.5, 1. Each fraction is judged by itself,
    // so "0.8,0,0.5,1" is accepted although 0.8 + 0.5 reaches past the right edge.
    const std::pair<const char*, QRectF> accepted[] = {
        {"0,0,0.5,1", {0, 0, 0.5, 1}},     {"0 0 0.5 1", {0, 0, 0.5, 1}},
        {"0x0x0.5x1", {0, 0, 0.5, 1}},     {"0/0/0.5/1", {0, 0, 0.5, 1}},
        {"0×0×0.5×1", {0, 0, 0.5, 1}},     {"0,a,0,0.5,1", {0, 0, 0.5, 1}},
        {"0.8,0,0.5,1", {0.8, 0, 0.5, 1}}, {",,0.25,0.25,,0.5,0.5", {0.25, 0.25, 0.5, 0.5}},
    };
    for (const auto& [text, rect] : accepted) {
        EXPECT_EQ(readCropOption(parsed({"--crop", text})), rect) << text;
    }
    // Covers a zero width, a width above 1, a negative origin, three and five numbers, nan, and no
    // text at all. Exactly four usable fractions must remain.
    for (const char* text : {"0,0,0,1", "0,0,1.5,1", "-0.1,0,1,1", "0,0,1", "0,0,1,1,1", "0,0,nan,1", ""}) {
        EXPECT_EQ(errorOf([&] {
                      readCropOption(parsed({"--crop", text}));
                  }),
                  QStringLiteral(
                      "--crop: “%1” is not one of four fractions of the picture, x,y,width,height — e.g. "
                      "0,0,0.5,1.")
                      .arg(QString::fromUtf8(text)))
            << text;
    }
    // Leaving the option out means no crop and is not an error, unlike an empty value.
    EXPECT_EQ(readCropOption(parsed({})), std::nullopt);
}

TEST(ComposeOptions, ReadFrameLayoutAndStyleWordsLoosely) {
    // Case and hyphens are ignored, so "Mac-Window" matches macWindow, and several everyday words
    // lead to the same frame.
    const std::pair<const char*, FramePreset> frames[] = {
        {"off", FramePreset::none},         {"Mac-Window", FramePreset::macWindow},
        {"window", FramePreset::macWindow}, {"SAFARI", FramePreset::browser},
        {"phone", FramePreset::iPhone},     {"laptop", FramePreset::macBook},
    };
    for (const auto& [word, frame] : frames) {
        EXPECT_EQ(readFrameOption(parsed({"--frame", word})), frame) << word;
    }
    // Hyphens are dropped wherever they stand, which is why "before-after" and "BeforeAfter" agree
    // and even "col-umn" is read as column.
    const std::pair<const char*, ImageLayout> layouts[] = {
        {"before-after", ImageLayout::beforeAfter},
        {"BeforeAfter", ImageLayout::beforeAfter},
        {"ROW", ImageLayout::row},
        {"col-umn", ImageLayout::column},
        {"grid", ImageLayout::grid},
    };
    for (const auto& [word, layout] : layouts) {
        EXPECT_EQ(readLayoutOption(parsed({"--layout", word})), layout) << word;
    }
    EXPECT_EQ(errorOf([] {
                  readFrameOption(parsed({"--frame", "tablet"}));
              }),
              QStringLiteral("--frame: “tablet” is not one of none, macos, browser, iphone, macbook."));
    // The layout message lists the name beforeAfter, without the hyphen used in the help; both
    // spellings are accepted as input.
    EXPECT_EQ(errorOf([] {
                  readLayoutOption(parsed({"--layout", "diagonal"}));
              }),
              QStringLiteral("--layout: “diagonal” is not one of grid, row, column, beforeAfter."));
    EXPECT_EQ(
        errorOf([] {
            readTextNoteOptions(parsed({"--text", "hi", "--text-style", "bogus"}));
        }),
        QStringLiteral("--text-style: “bogus” is not one of sticker, rounded, handwriting, monospace."));
    // Without a note its options are not even read.
    EXPECT_EQ(readTextNoteOptions(parsed({"--text-style", "bogus", "--font-size", "x"})), std::nullopt);
    // An empty text counts as no note at all, so callers get nullopt and not a note without words.
    EXPECT_EQ(readTextNoteOptions(parsed({"--text", ""})), std::nullopt);
}

TEST(ComposeOptions, ReadTheNoteStyleAndIgnoreUnknownMaterialColourAndPosition) {
    // Every option here is recognised. The colour's hex pairs ff, 80 and 00 give 255, 128 and 0.
    const std::optional<TextNoteOptions> styled = readTextNoteOptions(
        parsed({"--text", "Hi", "--text-style", "Hand-Writing", "--material", "Liquid-Glass", "--text-color",
                "#ff8000", "--text-position", "Bottom", "--font-size", "1000"}));
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->style, TextFontStyle::handwriting);
    EXPECT_EQ(styled->material, SurfaceMaterial::liquidGlass);
    EXPECT_EQ(styled->color, QColor(255, 128, 0));
    EXPECT_EQ(styled->position, TextNoteOptions::Position::bottom);
    EXPECT_EQ(styled->fontSize, 400); // the editor's largest

    // None of these words is an error, unlike a bad --text-style. An unknown material or colour
    // leaves its field unset, an unknown position falls back to the top, and a size of 0 is raised
    // to the smallest, 8. "orange" is not taken even though QColor knows that name; the colour has
    // to be written in hex.
    const std::optional<TextNoteOptions> plain =
        readTextNoteOptions(parsed({"--text", "Hi", "--material", "chrome", "--text-color", "orange",
                                    "--text-position", "left", "--font-size", "0"}));
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->material, std::nullopt);
    EXPECT_EQ(plain->color, std::nullopt);
    EXPECT_EQ(plain->position, TextNoteOptions::Position::top);
    EXPECT_EQ(plain->fontSize, 8);
    EXPECT_EQ(readTextNoteOptions(parsed({"--text", "Hi", "--text-position", "Centre"}))->position,
              TextNoteOptions::Position::center);
    EXPECT_EQ(errorOf([] {
                  readTextNoteOptions(parsed({"--text", "Hi", "--font-size", "inf"}));
              }),
              QStringLiteral("--font-size: “inf” is not a number."));
}

TEST(ComposeOptions, PlaceTheNoteAcrossTheCanvasAndWrapItInsideThePadding) {
    const QString longText =
        QString(QStringLiteral("A note long enough to need more than one line. ")).repeated(8);
    // One row drives both sides of the test: wrapWidth picks the long or the short text as well as
    // the expected width.
    struct Case {
        QSizeF canvas;
        double padding;
        TextNoteOptions::Position position;
        double wrapWidth; // 0: one line
    };
    // The wrap width is the larger of the canvas width less both paddings and a third of the
    // canvas width. For 1280 and 56 that is 1280 - 112 = 1168. For 300 and 120 only 60 would
    // remain, so 300 / 3 = 100 is used.
    const Case cases[] = {
        {{1280, 800}, 56, TextNoteOptions::Position::top, 1168},
        {{300, 900}, 120, TextNoteOptions::Position::bottom, 100}, // a third of the width is more room
        {{1280, 800}, 56, TextNoteOptions::Position::center, 0},
    };
    for (const Case& test : cases) {
        CanvasDocument document;
        CanvasSettings settings = freshCommandSettings();
        settings.size = test.canvas;
        settings.padding = test.padding;
        document.setSettings(settings);
        TextNoteOptions note;
        note.text = test.wrapWidth > 0 ? longText : QStringLiteral("Short");
        note.position = test.position;
        addTextNote(note, document);
        ASSERT_EQ(document.elements().size(), 1);
        const CanvasElement& added = document.elements().first();
        // A note that fits on one line must carry no wrap width at all, not a width of 0.
        EXPECT_EQ(added.textWrapWidth,
                  test.wrapWidth > 0 ? std::optional<double>(test.wrapWidth) : std::nullopt);
        EXPECT_DOUBLE_EQ(added.position.x(), test.canvas.width() / 2);
        // An element's position is its centre, so the note's edge meets the padding only when half
        // its height is added or taken away. On a canvas 800 high with padding 56, a note 100 high
        // sits at 106 for top, 694 for bottom and 400 for center. The height is read from the note
        // itself because it depends on the fonts installed.
        const double half = added.size.height() / 2;
        const double y = test.position == TextNoteOptions::Position::top ? test.padding + half
                         : test.position == TextNoteOptions::Position::bottom
                             ? test.canvas.height() - test.padding - half
                             : test.canvas.height() / 2;
        EXPECT_DOUBLE_EQ(added.position.y(), y);
        // The note is left unselected, whereas applyImageOptions leaves its pictures selected.
        EXPECT_TRUE(document.selectedIDs().isEmpty());
    }
}

TEST(ComposeOptions, StyleEveryNewPictureAndSelectThem) {
    CanvasDocument document;
    document.setSettings(freshCommandSettings());
    // Two pictures of different shapes show that the options reach every id in the list and not
    // just the first.
    const QList<QUuid> pictures{document.addImage(picture(400, 200)), document.addImage(picture(300, 300))};
    // Has to be read before the options are applied, since the crop changes the size.
    const double widthBefore = document.element(pictures[0])->size.width();
    applyImageOptions(parsed({"--crop", "0,0,0.5,1", "--frame", "browser", "--url", "example.com", "--radius",
                              "-4", "--no-shadow"}),
                      document, pictures);
    for (const QUuid& id : pictures) {
        const CanvasElement element = *document.element(id);
        EXPECT_EQ(element.cropRect, QRectF(0, 0, 0.5, 1));
        EXPECT_EQ(element.framePreset, FramePreset::browser);
        EXPECT_EQ(element.frameURL, QStringLiteral("example.com"));
        // The negative radius from the command line is raised to 0.
        EXPECT_EQ(element.cornerRadius, 0);
        EXPECT_FALSE(element.shadowEnabled);
    }
    // The crop keeps the left half of the picture, so the box becomes half as wide. The equality
    // also relies on the browser frame adding nothing to the width.
    EXPECT_DOUBLE_EQ(document.element(pictures[0])->size.width(), widthBefore / 2);
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>(pictures.begin(), pictures.end()));

    // Each frame grows the picture's box for its chrome around the same picture, as the editor's
    // frame picker does; no frame leaves the box as it was.
    for (FramePreset frame : allCases<FramePreset>()) {
        SCOPED_TRACE(rawValue(frame).toStdString());
        CanvasDocument framed;
        framed.setSettings(freshCommandSettings());
        const QUuid id = framed.addImage(picture(900, 600));
        const CanvasElement before = *framed.element(id);
        applyImageOptions(parsed({"--frame", rawValue(frame)}), framed, {id});
        const CanvasElement after = *framed.element(id);
        EXPECT_EQ(after.framePreset, frame);
        EXPECT_EQ(after.position, before.position);
        // Works backwards from the grown box to the area left for the picture, which must match
        // the box before framing. The small tolerance allows for rounding in the two opposite
        // calculations.
        const QSizeF content = framedContentRect(frame, after.size).size();
        EXPECT_NEAR(content.width(), before.size.width(), 1e-9);
        EXPECT_NEAR(content.height(), before.size.height(), 1e-9);
        // Compares two booleans, so it checks both directions: no frame must keep the size, and
        // every real frame must change it.
        EXPECT_EQ(after.size == before.size, frame == FramePreset::none);
    }

    // An address without a frame changes nothing.
    CanvasDocument plain;
    const QUuid id = plain.addImage(picture(400, 200));
    applyImageOptions(parsed({"--url", "example.com"}), plain, {id});
    EXPECT_EQ(plain.element(id)->framePreset, FramePreset::none);
    // 14 is the radius the picture had when it was added, which shows that options not given leave
    // the element's own values alone.
    EXPECT_EQ(plain.element(id)->cornerRadius, 14);
}

TEST(ComposeOptions, GlassTurnsTheStickerNoteRoundedUnlessAStyleWasAsked) {
    struct Case {
        QStringList words;
        TextFontStyle style;
        SurfaceMaterial material;
    };
    // Glass alone turns sticker into rounded, but a style named on the command line is kept, even
    // sticker itself. With no options, the note takes the style and material set on the document
    // below.
    const Case cases[] = {
        // The sticker's rim under glass would fill the letters' holes.
        {{"--material", "glass"}, TextFontStyle::rounded, SurfaceMaterial::liquidGlass},
        {{"--material", "glass", "--text-style", "sticker"},
         TextFontStyle::sticker,
         SurfaceMaterial::liquidGlass},
        {{"--material", "glass", "--text-style", "monospace"},
         TextFontStyle::monospace,
         SurfaceMaterial::liquidGlass},
        {{"--material", "solid"}, TextFontStyle::sticker, SurfaceMaterial::solid},
        {{}, TextFontStyle::sticker, SurfaceMaterial::solid},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.words.join(' ').toStdString());
        CanvasDocument document;
        document.setSettings(freshCommandSettings());
        // Sets the document's current style and material explicitly, so that the rows without
        // --text-style or --material have a known result.
        document.setTextStyle(TextFontStyle::sticker);
        document.setMaterialValue(SurfaceMaterial::solid);
        const QUuid shot = document.addImage(picture(400, 200));
        // Selected on purpose before the note is added: a style change that acted on the selection
        // would alter this picture, and the comparison with the copy taken next would reveal it.
        document.setSelectedIDs({shot});
        const CanvasElement pictureBefore = *document.element(shot);
        addTextNoteOption(parsed(QStringList{"--text", "New in 2.0"} + test.words), document);
        ASSERT_EQ(document.elements().size(), 2);
        // The note is added after the picture and so is the last element.
        const CanvasElement& note = document.elements().last();
        EXPECT_EQ(note.textStyle, test.style);
        EXPECT_EQ(note.material, test.material);
        // The selected picture takes no part in the note's style.
        EXPECT_TRUE(*document.element(shot) == pictureBefore);
    }
}

TEST(ComposeOptions, FitTheCanvasUnlessItsSizeWasGiven) {
    // Fitting is the default only while neither --size nor --canvas was given, because trimming
    // would undo the size that was asked for. An explicit --fit overrides that in both cases.
    const std::pair<QStringList, bool> cases[] = {
        {{}, true},
        {{"--size", "1600x900"}, false},
        {{"--canvas", "Wide"}, false},
        {{"--size", "1600x900", "--fit"}, true},
        {{"--canvas", "Wide", "--fit"}, true},
    };
    for (const auto& [words, fits] : cases) {
        EXPECT_EQ(shouldFitCanvas(parsed(words)), fits) << words.join(' ').toStdString();
    }
}

} // namespace
