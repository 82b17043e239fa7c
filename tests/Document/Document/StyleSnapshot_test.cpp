/*
 * Checks StyleSnapshot, a plain record of style values, along the paths it travels: to and from
 * JSON, to and from a document, and onto single elements. Style choices are held as text, so a
 * word that nobody knows survives storage and is passed over only when the style is applied.
 * Numbers are stricter: a missing, mistyped or non-finite one makes the stored form unreadable or
 * unwritable. What arrives depends on the target, as an element takes the fields its kind can use
 * and a document keeps its own step marker size.
 */
#include "Document/Document/StyleSnapshot.h"
#include "Document/DocumentFixture.h"
#include "Document/ElementFixtures.h"
#include "Document/File/HexColor.h"

#include <QJsonDocument>
#include <limits>

namespace {

using Type = CanvasElementKind::Type;

// A style unlike every default, so that each field shows where it went.
StyleSnapshot distinctStyle() {
    StyleSnapshot s;
    s.color = QStringLiteral("#1E90FF");
    s.lineWidth = 11;
    s.arrowStyle = QStringLiteral("straight");
    s.arrowHeadStyle = QStringLiteral("thick");
    s.material = QStringLiteral("liquidGlass");
    s.arrowReversed = true;
    s.arrowBend = 0.5;
    s.arrowheadAngle = 45;
    s.shapeFill = QStringLiteral("both");
    s.fontSize = 64;
    s.textStyle = QStringLiteral("monospace");
    s.textTraits = TextTraits{false, true, TextAlignmentOption::center, 7};
    s.emojiSize = 130;
    s.counterSize = 80;
    return s;
}

// Needs a style whose numbers are all finite; otherwise toJson has no text and the dereference is
// invalid.
QJsonObject storedForm(const StyleSnapshot& style) {
    return QJsonDocument::fromJson(*style.toJson().text()).object();
}

using StyleSnapshotTest = DocumentTest;

TEST(StyleSnapshotStoredForm, WritesTheFieldsInOrderAndReadsThemBackEqual) {
    const StyleSnapshot style = distinctStyle();
    // Compared as bytes and not as parsed objects, because the order of the members is part of
    // what is checked and a parsed object would hide it.
    EXPECT_EQ(
        *style.toJson().text(),
        QByteArray(R"({"color":"#1E90FF","lineWidth":11,"arrowStyle":"straight","arrowHeadStyle":"thick",)"
                   R"("material":"liquidGlass","arrowReversed":true,"arrowBend":0.5,"arrowheadAngle":45,)"
                   R"("shapeFill":"both","fontSize":64,"textStyle":"monospace",)"
                   R"("textTraits":{"bold":false,"italic":true,"alignment":"center","padding":7},)"
                   R"("emojiSize":130,"counterSize":80})"));
    EXPECT_EQ(StyleSnapshot::fromJson(storedForm(style)), style);
}

TEST(StyleSnapshotStoredForm, ReadsWhatItMayAndRefusesWhatItMustNot) {
    struct Case {
        const char* what;
        std::function<void(QJsonObject&)> change;
        bool reads;
    };
    // Material is the one field shown here that may be missing or null, yet a number in its place
    // is still refused. Members of other names are ignored, and an unknown word is accepted
    // because it is still text. A gap inside textTraits makes the whole style unreadable, not just
    // the traits.
    const QList<Case> cases{
        {"material missing", [](QJsonObject& o) { o.remove("material"); }, true},
        {"material null", [](QJsonObject& o) { o.insert("material", QJsonValue::Null); }, true},
        {"a member of another name", [](QJsonObject& o) { o.insert("shadow", 3); }, true},
        {"an arrow style no build knows", [](QJsonObject& o) { o.insert("arrowStyle", "zigzag"); }, true},
        {"emojiSize missing", [](QJsonObject& o) { o.remove("emojiSize"); }, false},
        {"counterSize missing", [](QJsonObject& o) { o.remove("counterSize"); }, false},
        {"lineWidth as text", [](QJsonObject& o) { o.insert("lineWidth", "11"); }, false},
        {"arrowReversed as a number", [](QJsonObject& o) { o.insert("arrowReversed", 1); }, false},
        {"material as a number", [](QJsonObject& o) { o.insert("material", 1); }, false},
        {"textTraits without padding",
         [](QJsonObject& o) {
             // value() returns a copy, so the changed traits have to be inserted again to reach
             // the object.
             QJsonObject traits = o.value("textTraits").toObject();
             traits.remove("padding");
             o.insert("textTraits", traits);
         },
         false},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one case's damage does not carry over to the next.
        QJsonObject object = storedForm(distinctStyle());
        c.change(object);
        EXPECT_EQ(StyleSnapshot::fromJson(object).has_value(), c.reads) << c.what;
    }
    // A number beyond a double reads as infinite: refused like a wrong type.
    QByteArray huge = *distinctStyle().toJson().text();
    // Edited in the bytes because a QJsonObject is built from doubles and could not hold this
    // number as written.
    huge.replace("\"lineWidth\":11", "\"lineWidth\":1e999");
    EXPECT_FALSE(StyleSnapshot::fromJson(QJsonDocument::fromJson(huge).object()));
}

TEST(StyleSnapshotStoredForm, KeepsAbsentMaterialAndUnknownWordsAndDropsExtraMembers) {
    QJsonObject object = storedForm(distinctStyle());
    object.remove("material");
    object.insert("arrowStyle", "zigzag");
    object.insert("shadow", 3);
    const StyleSnapshot read = *StyleSnapshot::fromJson(object);
    EXPECT_FALSE(read.material);
    const QByteArray written = *read.toJson().text();
    // An absent material is left out when written, not stored as null.
    EXPECT_FALSE(written.contains("\"material\""));
    EXPECT_FALSE(written.contains("shadow"));
    // The word goes back out as it came in, so reading and saving a style does not lose a choice
    // that is unknown here.
    EXPECT_TRUE(written.contains("\"arrowStyle\":\"zigzag\""));
}

TEST(StyleSnapshotStoredForm, ANumberThatIsNotFiniteHasNoStoredFormAndEqualsNothing) {
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        StyleSnapshot style = distinctStyle();
        style.fontSize = bad;
        EXPECT_FALSE(style.toJson().text());
    }
    StyleSnapshot style = distinctStyle();
    // The check has to reach the nested traits as well, not just the numbers at the top level.
    style.textTraits.padding = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(style.toJson().text());
    // NaN is unequal to itself, so a style that holds one differs even from itself; code that
    // compares styles to find a change would see one each time.
    EXPECT_NE(style, style);
}

TEST_F(StyleSnapshotTest, EverySnapshotTheProgramBuildsReadsBackEqual) {
    // Applied first so that the document's values differ from its defaults and a field lost on the
    // way would show.
    distinctStyle().applyToDocument(*document);
    const StyleSnapshot fromDocument = StyleSnapshot::fromDocument(*document);
    EXPECT_EQ(fromDocument.material, QStringLiteral("liquidGlass"));
    EXPECT_EQ(StyleSnapshot::fromJson(storedForm(fromDocument)), fromDocument);
    const CanvasElement note = makeElement(CanvasElementKind::ofText(QStringLiteral("Hi")));
    const StyleSnapshot fromNote = StyleSnapshot::fromElement(note, *document);
    EXPECT_EQ(StyleSnapshot::fromJson(storedForm(fromNote)), fromNote);
}

TEST_F(StyleSnapshotTest, AppliedToTheDocumentSetsAllButTheStepMarkerSize) {
    // Read before the style is applied, to have the size that must survive.
    const double markers = document->counterSize();
    StyleSnapshot style = distinctStyle();
    // Adding 30 makes sure that the two sizes differ; with equal ones the test could not tell a
    // kept size from an applied one.
    style.counterSize = markers + 30;
    style.applyToDocument(*document);
    StyleSnapshot expected = style;
    expected.counterSize = markers;
    EXPECT_EQ(StyleSnapshot::fromDocument(*document), expected);
    // Applying a style to the document changes its current settings and leaves no undo step.
    EXPECT_FALSE(document->canUndo());
}

TEST_F(StyleSnapshotTest, WordsAndColoursThatDoNotReadLeaveTheirFieldAndTheRestApplies) {
    // spoil damages one field of the style to be applied; keep then writes into the expected
    // result what that field should be afterwards, given the document's style before.
    struct Case {
        const char* what;
        std::function<void(StyleSnapshot&)> spoil;
        std::function<void(StyleSnapshot&, const StyleSnapshot& before)> keep;
    };
    // Most unreadable fields leave the document's earlier value in place. Material is the
    // exception: an absent or unknown one sets solid, even though the document held liquid glass.
    // Words are matched with their case, so "Single" counts as unknown.
    const QList<Case> cases{
        {"a colour name", [](StyleSnapshot& s) { s.color = QStringLiteral("red"); },
         [](StyleSnapshot& s, const StyleSnapshot& b) { s.color = b.color; }},
        {"five hex digits", [](StyleSnapshot& s) { s.color = QStringLiteral("#12345"); },
         [](StyleSnapshot& s, const StyleSnapshot& b) { s.color = b.color; }},
        {"an unknown arrow style", [](StyleSnapshot& s) { s.arrowStyle = QStringLiteral("zigzag"); },
         [](StyleSnapshot& s, const StyleSnapshot& b) { s.arrowStyle = b.arrowStyle; }},
        {"an unknown head", [](StyleSnapshot& s) { s.arrowHeadStyle = QStringLiteral("Single"); },
         [](StyleSnapshot& s, const StyleSnapshot& b) { s.arrowHeadStyle = b.arrowHeadStyle; }},
        {"an unknown fill", [](StyleSnapshot& s) { s.shapeFill = QString(); },
         [](StyleSnapshot& s, const StyleSnapshot& b) { s.shapeFill = b.shapeFill; }},
        {"an unknown text style", [](StyleSnapshot& s) { s.textStyle = QStringLiteral("serif"); },
         [](StyleSnapshot& s, const StyleSnapshot& b) { s.textStyle = b.textStyle; }},
        {"an absent material", [](StyleSnapshot& s) { s.material.reset(); },
         [](StyleSnapshot& s, const StyleSnapshot&) { s.material = QStringLiteral("solid"); }},
        {"an unknown material", [](StyleSnapshot& s) { s.material = QStringLiteral("chrome"); },
         [](StyleSnapshot& s, const StyleSnapshot&) { s.material = QStringLiteral("solid"); }},
    };
    for (const Case& c : cases) {
        CanvasDocument fresh;
        // Starts from liquid glass so that a material set to solid can be told from one that was
        // merely left alone.
        fresh.setMaterialValue(SurfaceMaterial::liquidGlass);
        const StyleSnapshot before = StyleSnapshot::fromDocument(fresh);
        StyleSnapshot style = distinctStyle();
        c.spoil(style);
        style.applyToDocument(fresh);
        // Begins as the full style, so the comparison also shows that the undamaged fields were
        // applied despite the bad one.
        StyleSnapshot expected = distinctStyle();
        c.keep(expected, before);
        expected.counterSize = before.counterSize;
        EXPECT_EQ(StyleSnapshot::fromDocument(fresh), expected) << c.what;
    }
}

TEST(StyleSnapshotOnElements, EachKindTakesTheFieldsItHas) {
    // Which groups of fields reach each kind: colour, material, the text fields; line width, arrow
    // fields and fill reach every kind.
    struct Case {
        CanvasElementKind kind;
        bool color;
        bool material;
        bool text;
    };
    // Text takes everything. Shapes, lines, arrows and counters take colour and material but no
    // text fields. Highlight, drawing and magnifier take the colour alone of these three groups,
    // and images and emoji take none.
    const QList<Case> cases{
        {CanvasElementKind::ofImage(QImage(4, 4, QImage::Format_ARGB32)), false, false, false},
        {CanvasElementKind::ofEmoji(QStringLiteral("\u2728")), false, false, false},
        {CanvasElementKind::ofText(QStringLiteral("Note")), true, true, true},
        {CanvasElementKind::ofArrow({0, 0}, {50, 50}), true, true, false},
        {CanvasElementKind::ofLine({0, 0}, {50, 50}), true, true, false},
        {CanvasElementKind::ofCounter(3), true, true, false},
        {CanvasElementKind::of(Type::rectangle), true, true, false},
        {CanvasElementKind::of(Type::ellipse), true, true, false},
        {CanvasElementKind::ofHighlight({{0, 0}, {40, 0}}), true, false, false},
        {CanvasElementKind::ofDraw({{0, 0}, {40, 10}}), true, false, false},
        {CanvasElementKind::of(Type::magnifier), true, false, false},
    };
    const StyleSnapshot style = distinctStyle();
    for (const Case& c : cases) {
        const CanvasElement before = makeElement(c.kind);
        CanvasElement after = before;
        style.applyToElement(after);
        const QString what = QStringLiteral("kind %1").arg(static_cast<int>(before.type()));
        // Line width, the arrow fields and the fill are set even on kinds such as an image or a
        // text, so these checks do not depend on the flags of the case.
        EXPECT_EQ(after.lineWidth, 11) << what.toStdString();
        EXPECT_EQ(after.arrowStyle, ArrowStyle::straight) << what.toStdString();
        EXPECT_EQ(after.arrowHeadStyle, ArrowHeadStyle::thick) << what.toStdString();
        EXPECT_TRUE(after.arrowReversed) << what.toStdString();
        EXPECT_EQ(after.arrowBend, 0.5) << what.toStdString();
        EXPECT_EQ(after.arrowheadAngle, 45) << what.toStdString();
        EXPECT_EQ(after.fill, ShapeFill::both) << what.toStdString();
        // Compared as hex text because the style stores its colour that way, so finer differences
        // in the element's colour do not matter.
        EXPECT_EQ(hexString(after.color), c.color ? style.color : hexString(before.color))
            << what.toStdString();
        EXPECT_EQ(after.material, c.material ? SurfaceMaterial::liquidGlass : before.material)
            << what.toStdString();
        EXPECT_EQ(after.fontSize, c.text ? 64 : before.fontSize) << what.toStdString();
        EXPECT_EQ(after.textStyle, c.text ? TextFontStyle::monospace : before.textStyle)
            << what.toStdString();
        EXPECT_EQ(after.textTraits, c.text ? style.textTraits : before.textTraits) << what.toStdString();
        // The style carries an emoji size of 130 and a marker size of 80, but applying it does not
        // resize the element, not even an emoji or a counter.
        EXPECT_EQ(after.size, before.size) << what.toStdString();
    }
}

TEST(StyleSnapshotOnElements, ABlurTakesTheColourOnlyAsASolidBlock) {
    // Blur and pixelate keep the colour they had; the solid block is the one mode that takes the
    // new colour.
    for (const RedactionMode mode : {RedactionMode::blur, RedactionMode::pixelate, RedactionMode::block}) {
        CanvasElement blur = makeElement(CanvasElementKind::of(Type::blur));
        blur.redaction = mode;
        const QColor before = blur.color;
        distinctStyle().applyToElement(blur);
        EXPECT_EQ(hexString(blur.color),
                  mode == RedactionMode::block ? QStringLiteral("#1E90FF") : hexString(before))
            << rawValue(mode).toStdString();
        // Stays solid in all three modes although the style asks for liquid glass.
        EXPECT_EQ(blur.material, SurfaceMaterial::solid);
    }
}

TEST_F(StyleSnapshotTest, ASnapshotOfAnElementCarriesTheDocumentsEmojiAndMarkerSizes) {
    document->setEmojiSize(90);
    document->setCounterSize(40);
    for (const CanvasElementKind& kind :
         {CanvasElementKind::ofEmoji(QStringLiteral("\u2728")), CanvasElementKind::ofCounter(2)}) {
        // The 200 given here differs from both 90 and 40, so the values below can only have come
        // from the document's settings.
        const CanvasElement element = makeElement(kind, {50, 50}, {200, 200});
        const StyleSnapshot style = StyleSnapshot::fromElement(element, *document);
        EXPECT_EQ(style.emojiSize, 90);
        EXPECT_EQ(style.counterSize, 40);
        // Unlike the two sizes, the colour is read from the element.
        EXPECT_EQ(style.color, hexString(element.color));
    }
}

} // namespace
