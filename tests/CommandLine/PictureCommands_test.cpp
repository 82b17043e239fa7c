/*
 * Runs `compose` and `render` as child processes inside a temporary folder and judges them by exit
 * status, exact messages and the pictures they leave. SetUp fills the folder with single-colour
 * pictures, which the tests find again in the output by colour and whose sizes give the expected
 * canvas sizes. Tests of success mostly go through `written`, which adds the output options and
 * loads the result, while tests of messages use `run` and read standard error themselves. Saved
 * canvases are rendered again and compared with what compose drew. Where another program takes
 * part, a small script stands in for it through PATH.
 */
#include "CommandLine/UsageText.h"
#include "Platform/InputLimits.h"
#include "QStringPrinting.h"
#include "VistrolaProcess.h"
#include "support/GoldenImage.h"
#include "support/WaitingAssertions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Solid pictures in colours no background or frame uses, so each can be found in the output.
struct Fixture {
    const char* name;
    int width;
    int height;
    QColor color;
};
// The layout test matches its picture list to this table by index, so the order counts. Sizes
// expected elsewhere, such as 352 × 272, come from the 240 × 160 of a.png.
const Fixture fixtures[] = {
    {"a.png", 240, 160, QColor(255, 0, 0)},
    {"b.png", 160, 240, QColor(0, 255, 0)},
    {"c.png", 200, 200, QColor(0, 0, 255)},
    {"d.png", 300, 120, QColor(255, 0, 255)},
};

// One pixel is enough, if it is opaque and each channel lies within 8 of the colour sought.
// Converting to 32 bits first is what allows a scan line to be read as QRgb values. A null picture
// has no rows and gives false.
bool containsColor(const QImage& image, const QColor& color) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (std::abs(qRed(line[x]) - color.red()) <= 8 &&
                std::abs(qGreen(line[x]) - color.green()) <= 8 &&
                std::abs(qBlue(line[x]) - color.blue()) <= 8 && qAlpha(line[x]) == 255) {
                return true;
            }
        }
    }
    return false;
}

// How many rows of the picture `color` covers for at least `least` pixels: the height of a band of
// that colour as drawn.
int bandRows(const QImage& image, const QColor& color, int least) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    int rows = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        const auto covered = std::count_if(line, line + pixels.width(), [&color](QRgb pixel) {
            return std::abs(qRed(pixel) - color.red()) <= 8 && std::abs(qGreen(pixel) - color.green()) <= 8 &&
                   std::abs(qBlue(pixel) - color.blue()) <= 8 && qAlpha(pixel) == 255;
        });
        // Matching pixels need not be adjacent; only their number in the row counts. With `least`
        // at 360, a row with 359 of them adds nothing and one with 360 adds 1.
        rows += covered >= least ? 1 : 0;
    }
    return rows;
}

// The same canvas drawn twice: equal, or within the grain the background is dithered with.
::testing::AssertionResult samePicture(const QImage& actual, const QImage& expected) {
    // A size mismatch fails at once. Otherwise every channel may be off by at most 2, which leaves
    // room for dithering but not for a shifted or missing element.
    const ImageDifference difference = compareImages(actual, expected, 2);
    if (difference.sameSize && difference.largestChannelDifference <= 2) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "same size " << difference.sameSize << ", largest difference "
           << difference.largestChannelDifference << ", " << difference.differingPixels << " pixels differ";
}

class PictureCommands : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test starts with an
    // incomplete set of pictures.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const Fixture& fixture : fixtures) {
            QImage image(fixture.width, fixture.height, QImage::Format_RGB32);
            image.fill(fixture.color);
            ASSERT_TRUE(image.save(path(fixture.name)));
        }
    }

    // Messages name files by their full path, so expected texts are built with this even where the
    // command was given a relative name.
    QString path(const QString& name) const { return folder.filePath(name); }

    // The child starts in the temporary folder, which lets tests pass bare file names. The default
    // environment is asked for anew at each call without one, so changes a test makes to its own
    // copy do not carry over.
    ProcessResult run(const QStringList& arguments,
                      const QProcessEnvironment& environment = commandEnvironment()) {
        return runVistrola(runIn(folder.path(), arguments, environment));
    }

    // Runs a command that must succeed and reads the picture it wrote to `output`.
    QImage written(const QStringList& arguments, const QString& output = QStringLiteral("out.png")) {
        // Many tests write out.png again and again. Removing it first means that a failed run
        // yields a null picture and not the one from the run before.
        QFile::remove(path(output));
        // With --quiet a successful run says nothing, so any text on standard error, a warning
        // included, fails the check below.
        const ProcessResult result = run(arguments + QStringList{"--quiet", "-o", output});
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(result.err, QString());
        return QImage(path(output));
    }

    // An unreadable file or one that is no JSON object gives an empty object, so the checks on its
    // values fail without a crash.
    QJsonObject savedCanvas(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }

    // Builds the long form of a usage error: the message, an empty line, the command's whole usage
    // text and a closing line feed. Errors that only name a bad value print the first line alone,
    // and the tests spell those out.
    QString usageError(const QString& message, const char* command) const {
        return QStringLiteral("vistrola: ") + message + QStringLiteral("\n\n") +
               usageText(QString::fromLatin1(command)) + QLatin1Char('\n');
    }

    // GoogleTest creates a new fixture object for each test, so each gets a folder of its own,
    // deleted with its contents when the object goes.
    QTemporaryDir folder;
};

TEST_F(PictureCommands, ComposeOnePictureOnACanvasTrimmedToItPlusThePadding) {
    // 240 × 160 points plus 56 on every side, at the export scale.
    const QImage one = written({"compose", "a.png", "-s", "1"});
    EXPECT_EQ(one.size(), QSize(352, 272));
    EXPECT_TRUE(containsColor(one, fixtures[0].color));
    // A picture without an alpha channel is opaque as it stands, so the corner pixel is only
    // looked at when there is one.
    EXPECT_FALSE(one.hasAlphaChannel() && qAlpha(one.pixel(0, 0)) < 255); // the default preset is opaque

    // Without -s the scale is 2: (240 + 112) × 2 = 704 and (160 + 112) × 2 = 544.
    const QImage twice = written({"compose", "a.png", "-b", "none"});
    EXPECT_EQ(twice.size(), QSize(704, 544));
    // 144 dots per inch over 0.0254 metres per inch is about 5669.3 dots per metre. PNG stores a
    // whole number, hence the tolerance of 1.
    EXPECT_NEAR(twice.dotsPerMeterX(), 144 / 0.0254, 1); // PNG resolution: 72 dpi × the scale

    // A given size stays unless --fit asks for the trim anyway.
    EXPECT_EQ(written({"compose", "a.png", "-s", "1", "-b", "none", "--size", "600x400"}).size(),
              QSize(600, 400));
    EXPECT_EQ(written({"compose", "a.png", "-s", "1", "-b", "none", "--size", "600x400", "--fit"}).size(),
              QSize(352, 272));
    EXPECT_EQ(written({"compose", "a.png", "-s", "1", "-b", "none", "--canvas", "twitter"}).size(),
              QSize(1600, 900));
    // The given padding replaces the 56 on every side: 240 + 2 × 20 = 280 and 160 + 2 × 20 = 200.
    EXPECT_EQ(written({"compose", "a.png", "-s", "1", "-b", "none", "--padding", "20"}).size(),
              QSize(280, 200));
}

TEST_F(PictureCommands, ComposeTwoAndFourPicturesInEachLayout) {
    const QStringList two{"a.png", "b.png"};
    const QStringList four{"a.png", "b.png", "c.png", "d.png"};
    const QImage single = written({"compose", "a.png", "-s", "1", "-b", "none"});
    for (const QStringList& pictures : {two, four}) {
        // The empty text stands for leaving --layout and --labels out, so the default arrangement
        // is covered too. Both picture lists meet each of the five entries, ten runs in all.
        for (const char* layout : {"", "grid", "row", "column", "before-after"}) {
            SCOPED_TRACE(pictures.join(' ').toStdString() + " " + layout);
            QStringList arguments = QStringList{"compose"} + pictures + QStringList{"-s", "1", "-b", "none"};
            if (*layout) {
                arguments += QStringList{"--layout", layout, "--labels"};
            }
            const QImage composed = written(arguments);
            ASSERT_FALSE(composed.isNull());
            // The exact size depends on the layout, so the test only requires more area than one
            // picture needs.
            EXPECT_GT(composed.width() * composed.height(), single.width() * single.height());
            // Both lists start with a.png and follow the fixture table, so `index` picks the
            // colour of the same picture. A picture hidden behind another or left out is missed
            // here.
            for (qsizetype index = 0; index < pictures.size(); ++index) {
                EXPECT_TRUE(containsColor(composed, fixtures[index].color))
                    << pictures.at(index).toStdString();
            }
        }
    }
    // A row is wider and a column taller than the other.
    const QImage row = written({"compose", "a.png", "c.png", "-s", "1", "-b", "none", "--layout", "row"});
    const QImage column =
        written({"compose", "a.png", "c.png", "-s", "1", "-b", "none", "--layout", "column"});
    EXPECT_GT(row.width(), column.width());
    EXPECT_GT(column.height(), row.height());
}

TEST_F(PictureCommands, ComposeWithBackgroundsFramesNotesAndCrops) {
    const QImage plain = written({"compose", "a.png", "-s", "1", "-b", "none"});
    // Blanks around the word and its capital letter are ignored, and "clear" gives a transparent
    // canvas, as the empty corner shows.
    const QImage clear = written({"compose", "a.png", "-s", "1", "--background", " Clear "});
    ASSERT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
    EXPECT_TRUE(containsColor(clear, fixtures[0].color));
    // A random preset has no colours that could be foretold, so only the unchanged size and the
    // opaque corner are checked. The named preset goes through the same checks.
    for (const char* background : {"random", "a011"}) {
        const QImage preset = written({"compose", "a.png", "-s", "1", "-b", background});
        EXPECT_EQ(preset.size(), plain.size()) << background;
        EXPECT_EQ(qAlpha(preset.pixel(0, 0)), 255) << background;
    }
    // The canvas file keeps each picture's frame with its address.
    written({"compose", "a.png", "b.png", "-s", "1", "-b", "none", "--frame", "Safari", "--url",
             "example.com", "--save", "f.vistrola"});
    const QJsonArray framed =
        savedCanvas(QStringLiteral("f.vistrola")).value(QStringLiteral("elements")).toArray();
    ASSERT_EQ(framed.size(), 2);
    // The frame was asked for by another name than the one stored: the file holds the preset's id,
    // "browser". Both pictures carry the address, although it was given once.
    for (const QJsonValue& element : framed) {
        EXPECT_EQ(element[QStringLiteral("framePreset")].toString(), QStringLiteral("browser"));
        EXPECT_EQ(element[QStringLiteral("frameURL")].toString(), QStringLiteral("example.com"));
    }
    // A note at the top adds its line above the picture.
    EXPECT_GT(
        written({"compose", "a.png", "-s", "1", "-b", "none", "--text", "Hello", "--text-style", "rounded"})
            .height(),
        plain.height());
    // The left half of the picture, at the same scale: 120 points wide.
    const QImage cropped = written({"compose", "a.png", "-s", "1", "-b", "none", "--crop", "0,0,0.5,1"});
    // Half of 240 is 120, and 120 + 2 × 56 = 232. The height keeps its 160 + 112 = 272, so the
    // crop does not enlarge what is left.
    EXPECT_EQ(cropped.size(), QSize(232, 272));
    EXPECT_TRUE(containsColor(cropped, fixtures[0].color));
}

TEST_F(PictureCommands, EachFrameShowsTheWholeShot) {
    // A screenshot with a band at its top and one at its bottom, which no bar, bezel or base may
    // cover or cut off.
    const QColor top(0, 255, 0);
    const QColor bottom(255, 0, 255);
    QImage shot(900, 600, QImage::Format_RGB32);
    shot.fill(QColor(200, 205, 215));
    QPainter painter(&shot);
    painter.fillRect(0, 0, 900, 30, top);
    painter.fillRect(0, 570, 900, 30, bottom);
    painter.end();
    ASSERT_TRUE(shot.save(path("banded.png")));

    // Placed 720 points wide (as wide as a new picture is placed), each band is 24 rows high.
    const QImage plain = written({"compose", "banded.png", "-s", "1", "-b", "none"});
    for (const char* frame : {"macos", "browser", "iphone", "macbook"}) {
        SCOPED_TRACE(frame);
        const QImage framed = written(
            {"compose", "banded.png", "-s", "1", "-b", "none", "--frame", frame, "--url", "example.org"});
        // A row counts when at least 360 of its 720 pixels show the band, so clipped corners do
        // not matter, but a bar lying over the band would take whole rows away. One row of
        // tolerance allows for a blended edge.
        EXPECT_NEAR(bandRows(framed, top, 360), 24, 1);
        EXPECT_NEAR(bandRows(framed, bottom, 360), 24, 1);
        // The chrome comes around the picture: the canvas grows with it.
        EXPECT_GT(framed.height(), plain.height());
    }
}

TEST_F(PictureCommands, AGlassNoteIsRoundedUnlessAStyleIsAsked) {
    // The help's own example. Under glass, a sticker's rim fills the letters' holes ("New" reads
    // "Now"), so the note takes the rounded style, as glass chosen in the editor does.
    const QStringList announce{"compose", "a.png",  "-s",         "1",          "-b",
                               "none",    "--text", "New in 2.0", "--material", "glass"};
    const QImage glass = written(announce);
    EXPECT_TRUE(samePicture(glass, written(announce + QStringList{"--text-style", "rounded"})));
    // The counterpart that gives the line above its meaning: the two styles do differ by more than
    // samePicture tolerates, so equality with the rounded one is no accident.
    EXPECT_FALSE(samePicture(glass, written(announce + QStringList{"--text-style", "sticker"})));
}

TEST_F(PictureCommands, WriteEachFormatToFilesFoldersAndStandardOutput) {
    // `magic` holds the first bytes the output must have, so the real encoding is checked and not
    // only the file name. `title` is the format's name in the closing message and stays empty for
    // standard output, which prints none.
    struct Case {
        QStringList arguments;
        QString file; // empty: standard output
        QByteArray magic;
        QString title;
    };
    // The folder has to exist beforehand: a path that names an existing folder receives a file
    // called vistrola with the format's extension.
    QDir(folder.path()).mkdir(QStringLiteral("shots"));
    // The format comes from --format if given, else from the extension, else it is PNG, as for
    // out.txt and for plain standard output. A name without an extension, such as "out", is used
    // unchanged. A quality of 2 is accepted and still yields a JPEG.
    const Case cases[] = {
        {{"-o", "out.png"}, "out.png", "\x89PNG", "PNG"},
        {{"-o", "out.jpg", "--quality", "2"}, "out.jpg", "\xFF\xD8\xFF", "JPEG"},
        {{"-o", "out.webp", "--quality", "0.5"}, "out.webp", "RIFF", "WebP"},
        {{"-o", "out.pdf"}, "out.pdf", "%PDF", "PDF"},
        {{"-o", "out", "--format", "jpg"}, "out", "\xFF\xD8\xFF", "JPEG"},
        {{"-o", "out.txt"}, "out.txt", "\x89PNG", "PNG"},
        {{"-o", "shots", "-f", "webp"}, "shots/vistrola.webp", "RIFF", "WebP"},
        {{}, {}, "\x89PNG", {}},
        {{"-o", "-", "-f", "pdf"}, {}, "%PDF", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        const ProcessResult result =
            run(QStringList{"compose", "a.png", "-s", "1", "-b", "none"} + test.arguments);
        EXPECT_EQ(result.status, 0);
        // When the picture itself goes to standard output, nothing is reported on standard error
        // either. For files it is the other way round: standard output stays empty and one line on
        // standard error names the file.
        if (test.file.isEmpty()) {
            EXPECT_TRUE(result.out.startsWith(test.magic));
            EXPECT_EQ(result.err, QString());
            continue;
        }
        EXPECT_TRUE(result.out.isEmpty());
        // The message gives the absolute path even though the command was given a relative one.
        const QString written = QFileInfo(path(test.file)).absoluteFilePath();
        // The size is the same for each format, PDF included: 240 + 112 by 160 + 112 at scale 1.
        EXPECT_EQ(result.err, QStringLiteral("Wrote %1 — 352×272 %2\n").arg(written, test.title));
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(test.magic));
    }
}

TEST_F(PictureCommands, RenderASavedCanvasAsComposeDrewIt) {
    // Leaves --quiet out on purpose, because the messages are part of the check.
    const ProcessResult saved = run({"compose", "a.png", "c.png", "--size", "900x700", "-s", "1", "--text",
                                     "Saved", "--save", "c.vistrola", "-o", "composed.png"});
    ASSERT_EQ(saved.status, 0) << saved.err.toStdString();
    // The canvas file is reported before the picture, under the name as typed, whereas the
    // picture's line has the full path.
    EXPECT_EQ(saved.err,
              QStringLiteral("Saved c.vistrola\nWrote %1 — 900×700 PNG\n").arg(path("composed.png")));
    EXPECT_EQ(savedCanvas(QStringLiteral("c.vistrola")).value(QStringLiteral("version")).toInt(), 1);

    const QImage composed(path("composed.png"));
    EXPECT_TRUE(samePicture(written({"render", "c.vistrola", "-s", "1"}), composed));
    // A note in a palette colour at another size and scale: the very same pixels.
    ASSERT_EQ(run({"compose", "a.png", "--text", "Saved", "--font-size", "40", "--save", "n.vistrola",
                   "--quiet", "-o", "note.png"})
                  .status,
              0);
    // Exact equality here, without samePicture's tolerance. Neither command names a scale, so both
    // must also share the same default.
    EXPECT_EQ(written({"render", "n.vistrola"}), QImage(path("note.png")));
    // Note options do nothing here: the file has its note already.
    EXPECT_TRUE(samePicture(
        written({"render", "c.vistrola", "-s", "1", "--text", "Another", "--crop", "0,0,0.5,0.5"}),
        composed));

    // The file's size stays; --fit trims it to the picture plus the padding.
    ASSERT_EQ(
        run({"compose", "a.png", "--size", "900x700", "-b", "none", "--save", "one.vistrola", "-o", "-"})
            .status,
        0);
    EXPECT_EQ(written({"render", "one.vistrola", "-s", "1"}).size(), QSize(900, 700));
    EXPECT_EQ(written({"render", "one.vistrola", "-s", "1", "--fit"}).size(), QSize(352, 272));
    // The preset's name is matched without regard to case: the compose test writes it in lower
    // case.
    EXPECT_EQ(written({"render", "one.vistrola", "-s", "1", "--canvas", "Twitter"}).size(), QSize(1600, 900));
    // Padding alone does not trim. Without --fit the saved 900 × 700 stays and is only multiplied
    // by the scale of 2.
    EXPECT_EQ(written({"render", "one.vistrola", "-s", "2", "--padding", "0"}).size(), QSize(1800, 1400));
}

// Goes through every mix of five layouts, labels on or off, and two scales, twenty rounds in all.
// Each round overwrites c.vistrola and compares the rendered picture with compose's pixel for
// pixel.
TEST_F(PictureCommands, ASavedCanvasRendersToComposesVeryPixels) {
    // A palette picture among them: its stored bytes are not what our own writer makes of it.
    QImage palette(120, 90, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(250, 200, 20), qRgb(20, 40, 60)});
    palette.fill(0);
    for (int y = 30; y < 60; ++y) {
        // An indexed picture has one byte per pixel, so filling 120 bytes covers a row. Rows 30 to
        // 59 take the second colour, which gives the picture a band and makes both table entries
        // matter.
        std::fill_n(palette.scanLine(y), 120, uchar(1));
    }
    ASSERT_TRUE(palette.save(path("palette.png")));
    for (const char* layout : {"", "grid", "row", "column", "before-after"}) {
        for (const bool labels : {false, true}) {
            for (const char* scale : {"1", "2"}) {
                SCOPED_TRACE(std::string(layout) + (labels ? " with labels" : "") + " at scale " + scale);
                QStringList arguments{"compose", "a.png", "palette.png", "--text",    "Round trip",
                                      "-s",      scale,   "--save",      "c.vistrola"};
                if (*layout) {
                    arguments += QStringList{"--layout", layout};
                }
                if (labels) {
                    arguments += QStringLiteral("--labels");
                }
                const QImage composed = written(arguments, QStringLiteral("composed.png"));
                EXPECT_EQ(written({"render", "c.vistrola", "-s", scale}), composed);
            }
        }
    }
    // Saved again with nothing changed: the same file, pictures and all.
    ASSERT_EQ(run({"render", "c.vistrola", "--save", "d.vistrola", "--quiet", "-o", "-"}).status, 0);
    QFile first(path("c.vistrola"));
    QFile second(path("d.vistrola"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    // Compared byte by byte, so even a different order of keys or a picture encoded anew would
    // show.
    EXPECT_EQ(second.readAll(), first.readAll());
}

TEST_F(PictureCommands, ReportEveryMistakeWithItsMessageAndStatus) {
    // A file that exists and opens but holds no picture, to set it apart from the missing one.
    // Both give the same message.
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QFile newer(path("newer.vistrola"));
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    // Carries a higher version number and also lacks the canvas size. The last case in the table
    // expects the complaint about the size.
    newer.write(R"({"version": 2, "settings": {}, "elements": []})");
    newer.close();

    // `err` is the complete text on standard error, so a further line or a missing usage text
    // fails the case.
    struct Case {
        QStringList arguments;
        int status;
        QString err;
    };
    const QString canRead = QStringLiteral("vistrola: Can’t read %1.\n");
    // Two forms appear: a wrong use of the command repeats its whole usage text, while a bad value
    // for a known option gets one line. As an input, "-" is an ordinary file name and not standard
    // input, and "~" is not expanded, because no shell takes part. In the --save case both options
    // resolve to one file, which is refused before either is written. The --copy case relies on an
    // environment without a display.
    const Case cases[] = {
        {{"compose"},
         2,
         usageError("compose needs at least one image. Try: vistrola compose shot.png -o out.png",
                    "compose")},
        {{"compose", "a.png", "missing.png", "-o", "out.png"}, 1, canRead.arg(path("missing.png"))},
        {{"compose", "-", "-o", "out.png"}, 1, canRead.arg(path("-"))},
        {{"compose", "~/a.png", "-o", "out.png"}, 1, canRead.arg(path("~/a.png"))},
        {{"compose", "notes.txt", "-o", "out.png"}, 1, canRead.arg(path("notes.txt"))},
        {{"compose", "a.png", "--canvas", "Tweet", "-o", "out.png"},
         2,
         "vistrola: --canvas: “Tweet” is not one of Landscape, Wide, Square, Portrait, Story, Twitter.\n"},
        {{"compose", "a.png", "--size", "1600", "-o", "out.png"},
         2,
         "vistrola: --size: “1600” is not one of WIDTHxHEIGHT, e.g. 1600x900.\n"},
        {{"compose", "a.png", "-b", "nope", "-o", "out.png"},
         2,
         usageError(
             "Unknown background “nope”.\nPass a ColorFlow preset id (vistrola backgrounds --ids), none, or "
             "random.",
             "compose")},
        {{"compose", "a.png", "--crop", "0,0,0,1", "-o", "out.png"},
         2,
         "vistrola: --crop: “0,0,0,1” is not one of four fractions of the picture, x,y,width,height — e.g. "
         "0,0,0.5,1.\n"},
        {{"compose", "a.png", "--frame", "tablet", "-o", "out.png"},
         2,
         "vistrola: --frame: “tablet” is not one of none, macos, browser, iphone, macbook.\n"},
        {{"compose", "a.png", "b.png", "--layout", "diagonal", "-o", "out.png"},
         2,
         "vistrola: --layout: “diagonal” is not one of grid, row, column, beforeAfter.\n"},
        {{"compose", "a.png", "--text", "hi", "--text-style", "bogus", "-o", "out.png"},
         2,
         "vistrola: --text-style: “bogus” is not one of sticker, rounded, handwriting, monospace.\n"},
        {{"compose", "a.png", "--radius", "nan", "-o", "out.png"},
         2,
         "vistrola: --radius: “nan” is not a number.\n"},
        {{"compose", "a.png", "--format", "tiff"},
         2,
         "vistrola: --format: “tiff” is not one of png, jpg, webp, pdf.\n"},
        {{"compose", "a.png", "-s", "inf", "-o", "out.png"},
         2,
         "vistrola: --scale: “inf” is not a number.\n"},
        {{"compose", "a.png", "--save", "same.png", "-o", "same.png"},
         2,
         usageError(QStringLiteral(
                        "--save and --output name the same file, %1; give the canvas file a name of its own.")
                        .arg(path("same.png")),
                    "compose")},
        {{"compose", "a.png", "--copy", "-o", "out.png"},
         1,
         "vistrola: --copy cannot work here: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is "
         "set).\n"},
        {{"render"},
         2,
         usageError("render needs a .vistrola file. Try: vistrola render canvas.vistrola -o out.png",
                    "render")},
        {{"render", "missing.vistrola", "-o", "out.png"}, 1, canRead.arg(path("missing.vistrola"))},
        // Newer, but it does not read under this format: what is wrong with it, not its version.
        {{"render", "newer.vistrola", "-o", "out.png"},
         1,
         "vistrola: This file is not a readable canvas: \"size\" in the canvas settings is missing\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        const ProcessResult result = run(test.arguments);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.status, test.status);
        EXPECT_EQ(result.err, test.err);
        EXPECT_TRUE(result.out.isEmpty());
        // A refused command must leave no picture, not even an empty or partial one. No case in
        // the table succeeds, so this holds after each of them.
        EXPECT_FALSE(QFile::exists(path("out.png")));
        EXPECT_FALSE(QFile::exists(path("same.png")));
    }

    // Decoder and file-system failures speak for themselves; nothing is left behind.
    const ProcessResult notJson = run({"render", "notes.txt", "-o", "out.png"});
    EXPECT_EQ(notJson.status, 1);
    EXPECT_TRUE(notJson.err.startsWith(QStringLiteral("vistrola: "))) << notJson.err.toStdString();
    // Missing parent folders are not created; writing into them fails with status 1.
    const ProcessResult noFolder = run({"compose", "a.png", "-b", "none", "-o", "no/such/folder/out.png"});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_TRUE(noFolder.err.startsWith(
        QStringLiteral("vistrola: Could not write %1: ").arg(path("no/such/folder/out.png"))))
        << noFolder.err.toStdString();
}

TEST_F(PictureCommands, RefuseToRenderACanvasFileTooLargeToDraw) {
    // Starts from a canvas file the program wrote itself, so that the size is the one thing wrong
    // with it.
    ASSERT_EQ(run({"compose", "a.png", "-b", "none", "--save", "big.vistrola", "-o", "small.png"}).status, 0);
    QFile file(path("big.vistrola"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject canvas = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject settings = canvas.value(QStringLiteral("settings")).toObject();
    // 60000 × 60000 makes 3.6 billion pixels at scale 1 alone, far more than a picture can be
    // drawn at, although the number itself is valid JSON and a valid size to read.
    settings.insert(QStringLiteral("size"), QJsonArray{60000, 60000});
    // value() returned a copy of the settings, so the changed object has to be put back. Without
    // this line the file would keep its old size.
    canvas.insert(QStringLiteral("settings"), settings);
    // Truncating matters because the new text may be shorter, and leftovers of the old one would
    // make the file unreadable for another reason than the one tested.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(canvas).toJson());
    file.close();

    const ProcessResult result = run({"render", "big.vistrola", "-o", "out.png"});
    EXPECT_EQ(result.status, 1);
    // The reason follows on the same line and is not fixed here. The prefix alone shows that the
    // failure came from rendering and not from reading.
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("vistrola: The canvas could not be rendered. ")))
        << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
}

TEST_F(PictureCommands, InputFilesLargerThanACanvasFileMayBeAreRefusedUnread) {
    // A sparse file: its size costs no disk. (CanvasJson's tests hold the writer to the same limit.)
    QFile file(path("huge"));
    // One byte above the limit is the smallest size that must be refused.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(InputLimits::maxCanvasFileBytes + 1));
    file.close();
    // The limit holds for canvas files and pictures alike. The file has no valid content either
    // way, so this very message shows that its size was looked at first.
    for (const char* command : {"render", "compose"}) {
        const ProcessResult result = run({command, "huge", "-o", "out.png"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  QStringLiteral("vistrola: %1 is not read: an input file may hold at most 256 MiB.\n")
                      .arg(path("huge")));
    }
}

TEST_F(PictureCommands, ADamagedPictureIsUsedAsFarAsItReadsWithAWarningOrRefused) {
    QImage image(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Every pixel differs from its neighbours, so the encoded data is spread over the
            // whole picture and cutting the file takes part of it away. x stays below 240 and y
            // below 160, so both fit a colour channel unchanged; the product is wrapped to do so.
            image.setPixel(x, y, qRgb(x, y, (x * y) % 256));
        }
    }
    for (const char* format : {"jpg", "bmp"}) {
        const QString name = QStringLiteral("cut.") + QLatin1String(format);
        ASSERT_TRUE(image.save(path(name)));
        QFile file(path(name));
        // Keeps the first 60 percent of the file: the header survives, the rest of the pixel data
        // does not.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(file.size() * 6 / 10));
        file.close();
    }
    // Part of the picture is usable, so the command succeeds with a warning. Only the start of
    // standard error is compared, because without --quiet the line about the written file follows.
    const ProcessResult cutJpeg = run({"compose", "cut.jpg", "-o", "out.png"});
    EXPECT_EQ(cutJpeg.status, 0);
    EXPECT_TRUE(cutJpeg.err.startsWith(
        QStringLiteral("vistrola: warning: %1 is damaged: only part of it could be read.\n")
            .arg(path("cut.jpg"))))
        << cutJpeg.err.toStdString();
    // Decoded beside others, its warning still comes in order, and nothing after the first file
    // that fails is reported.
    const ProcessResult amongOthers =
        run({"compose", "a.png", "cut.jpg", "missing.png", "cut.jpg", "cut.bmp", "-o", "many.png"});
    EXPECT_EQ(amongOthers.status, 1);
    EXPECT_EQ(amongOthers.err,
              QStringLiteral("vistrola: warning: %1 is damaged: only part of it could be read.\n"
                             "vistrola: Can’t read %2.\n")
                  .arg(path("cut.jpg"), path("missing.png")));
    EXPECT_FALSE(QFile::exists(path("many.png")));
    // The same cut leaves nothing usable in this format, so it is an error with status 1 and no
    // output, not a warning.
    const ProcessResult cutBitmap = run({"compose", "cut.bmp", "-o", "bitmap.png"});
    EXPECT_EQ(cutBitmap.status, 1);
    EXPECT_EQ(cutBitmap.err,
              QStringLiteral("vistrola: %1 is damaged: nothing usable could be read from it.\n")
                  .arg(path("cut.bmp")));
    EXPECT_FALSE(QFile::exists(path("bitmap.png")));
}

TEST_F(PictureCommands, OpenTheWrittenFileWithTheDesktopsOpener) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("bin")));
    // The script stores the arguments it was called with in the file named by OPENED_LOG. It works
    // although PATH holds only this folder, since echo is built into the shell and the shell is
    // named by its full path.
    writeScript(path(QStringLiteral("bin/xdg-open")), "#!/bin/sh\necho \"$@\" > \"$OPENED_LOG\"\n");
    QProcessEnvironment environment = commandEnvironment();
    environment.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")));
    environment.insert(QStringLiteral("OPENED_LOG"), path(QStringLiteral("opened.txt")));

    // Nothing is opened when the picture goes to standard output.
    EXPECT_EQ(run({"compose", "a.png", "-b", "none", "--open", "-o", "-"}, environment).status, 0);
    EXPECT_EQ(
        run({"compose", "a.png", "-b", "none", "--open", "-o", "out.png", "--quiet"}, environment).status, 0);
    QFile opened(path(QStringLiteral("opened.txt")));
    // The opener runs on its own, after the command.
    becomesTrueWithin([&] { return opened.exists() && opened.size() > 0; });
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // The opener gets one argument, the full path of the picture; the line feed comes from echo.
    EXPECT_EQ(QString::fromUtf8(opened.readAll()), path(QStringLiteral("out.png")) + QLatin1Char('\n'));

    environment.insert(QStringLiteral("PATH"), path(QStringLiteral("no-such-folder")));
    // Clears away the picture of the run before, so the last check speaks about this run only.
    QFile::remove(path(QStringLiteral("out.png")));
    // With no opener in PATH the command fails with status 1 and leaves no picture behind, instead
    // of writing it and then failing to open it.
    const ProcessResult missing = run({"compose", "a.png", "--open", "-o", "out.png"}, environment);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              QStringLiteral("vistrola: --open cannot work here: xdg-open is not installed (install the "
                             "package “xdg-utils”).\n"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.png"))));
}

TEST_F(PictureCommands, NeverWritePictureBytesToATerminal) {
    // Creates a pseudo-terminal: `terminal` is the controlling side that the test reads, `screen`
    // the side a program writes to. O_NOCTTY keeps either from becoming the test's own controlling
    // terminal, and O_NONBLOCK lets a read return at once when nothing has been shown.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int screen = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    // Tells whether at least one byte was written to the terminal. With nothing waiting, the
    // non-blocking read gives -1 or 0 and the answer is false.
    const auto terminalShowed = [terminal] {
        char byte = 0;
        return ::read(terminal, &byte, 1) > 0;
    };
    // A stand-in clipboard program that keeps what it is given.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("bin")));
    writeScript(path(QStringLiteral("bin/xclip")), "#!/bin/sh\ncat > \"$CLIPBOARD_FILE\"\n");
    QProcessEnvironment environment = commandEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       path(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":404"));
    environment.insert(QStringLiteral("CLIPBOARD_FILE"), path(QStringLiteral("clipboard.png")));
    const auto clipboard = [this] {
        QFile file(path(QStringLiteral("clipboard.png")));
        const QImage picture =
            file.open(QIODevice::ReadOnly) ? QImage::fromData(file.readAll(), "PNG") : QImage();
        QFile::remove(path(QStringLiteral("clipboard.png")));
        return picture;
    };
    const auto atTerminal = [&](const QStringList& arguments) {
        VistrolaRun run = runIn(folder.path(), arguments, environment);
        // Runs in the child, so only its standard output becomes the terminal while the test's own
        // stays as it is. Standard error is still captured for comparison.
        run.inChild = [screen] { ::dup2(screen, STDOUT_FILENO); };
        return runVistrola(run);
    };

    // Without the clipboard, one line says what to do instead.
    for (const QStringList& arguments :
         {QStringList{"compose", "a.png"}, QStringList{"compose", "a.png", "-o", "-"}}) {
        const ProcessResult result = atTerminal(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
                  QStringLiteral("vistrola: Picture bytes are not written to a terminal. Name a file "
                                 "with -o (as in -o out.png), send standard output to a file or a "
                                 "pipe, or add --copy for the clipboard.\n"));
        // The refused command did not fall back to the clipboard on its own.
        EXPECT_TRUE(clipboard().isNull());
    }
    // With --copy the clipboard gets the picture, as a PNG whatever the format, and the terminal
    // nothing; --quiet keeps the line that says so.
    for (const QStringList& arguments :
         {QStringList{"compose", "a.png", "-s", "1", "--copy"},
          QStringList{"compose", "a.png", "-s", "1", "--copy", "-o", "-", "-f", "jpg"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessResult result = atTerminal(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, QStringLiteral("Copied to the clipboard — 352×272 PNG. Picture bytes are not "
                                             "written to a terminal; -o names a file.\n"));
        // The second run asks for JPEG, yet the clipboard still decodes as PNG, at the usual 352 ×
        // 272.
        EXPECT_EQ(clipboard().size(), QSize(352, 272));
    }
    const ProcessResult quiet = atTerminal({"compose", "a.png", "--text", "New!", "--copy", "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, QString());
    EXPECT_FALSE(clipboard().isNull());
    // Asked once, after all the runs at the terminal: bytes shown by any of them would still be
    // waiting to be read.
    EXPECT_FALSE(terminalShowed());

    // Sent on to a pipe, the bytes go out as well as to the clipboard.
    const ProcessResult piped = run({"compose", "a.png", "-s", "1", "--copy"}, environment);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, QString());
    EXPECT_EQ(piped.picture().size(), QSize(352, 272));
    EXPECT_EQ(clipboard().size(), QSize(352, 272));
    ::close(screen);
    ::close(terminal);
}

} // namespace
