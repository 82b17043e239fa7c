/*
 * Checks the canvas element as a value: its initial fields, equality, titles, stored words and
 * text traits, and the geometry of its frame. An element's frame is a centre, a size and a
 * rotation, and the ends of arrows and lines are fractions of that frame. The geometry tests
 * therefore follow points between canvas, local and unit coordinates and check that they survive
 * scaling, rotation and refitting. Elements come from makeElement(), and tests change single
 * fields afterwards.
 */
#include "Document/Document/EditorTool.h"
#include "Document/Element/CanvasElement.h"
#include "Document/ElementFixtures.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Type = CanvasElementKind::Type;

QImage filledPicture(QSize size, QColor color) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is filled before anything compares it.
    picture.fill(color);
    return picture;
}

TEST(CanvasElement, NewElementsTakeTheInitialValuesAndANonZeroSeed) {
    const CanvasElement a = makeElement(CanvasElementKind::of(Type::rectangle));
    EXPECT_EQ(a.lineWidth, 6);
    EXPECT_EQ(a.arrowStyle, ArrowStyle::arc);
    EXPECT_EQ(a.arrowBend, 0.25);
    EXPECT_EQ(a.cornerRadius, 14);
    EXPECT_EQ(a.shadowOpacity, 0.34);
    EXPECT_EQ(a.fontSize, 30);
    EXPECT_EQ(a.magnifierSource, QPointF(0.5, 0.5));
    EXPECT_TRUE(a.textTraits.bold);
    EXPECT_NE(a.randomSeed, 0u);
    // A copy takes the seed along and stays equal, whereas constructing from the same arguments
    // draws a new seed.
    CanvasElement twin = a;
    EXPECT_EQ(twin, a);
    const CanvasElement sameArguments(a.id, a.kind, a.position, a.size);
    EXPECT_NE(sameArguments, a) << "a fresh seed makes them differ";
}

// Each edit sets one field to a value other than its initial one, on a fresh copy of the base. A
// field left out of the comparison would make its edit go unnoticed and fail here.
TEST(CanvasElement, EqualityCoversEveryStoredField) {
    const CanvasElement base = makeElement(CanvasElementKind::ofImage(filledPicture({4, 4}, Qt::blue)));
    const std::function<void(CanvasElement&)> edits[] = {
        [](CanvasElement& e) { e.borderWidth = 2; },
        [](CanvasElement& e) { e.borderColor = Qt::black; },
        [](CanvasElement& e) { e.shadowEnabled = false; },
        [](CanvasElement& e) { e.shadowOpacity = 0.5; },
        [](CanvasElement& e) { e.shadowOffset = 0.1; },
        [](CanvasElement& e) { e.textHasBackdrop = true; },
        [](CanvasElement& e) { e.frameURL = QStringLiteral("https://example.org"); },
        [](CanvasElement& e) { e.cropRect = QRectF(0, 0, 0.5, 0.5); },
        [](CanvasElement& e) {
            e.endAttachment = PointAttachment{QUuid::createUuid(), {0, 0.5}};
        },
        [](CanvasElement& e) { e.textTraits.padding = 4; },
        [](CanvasElement& e) { e.material = SurfaceMaterial::liquidGlass; },
    };
    for (const auto& edit : edits) {
        CanvasElement changed = base;
        edit(changed);
        EXPECT_NE(changed, base);
    }
    CanvasElement nearlyRed = base;
    // In eight bits, 0.999 × 255 = 254.7 rounds to 255 and 0.001 × 255 = 0.26 rounds to 0, so this
    // is the same full red that the base writes.
    nearlyRed.color = QColor::fromRgbF(0.999f, 0.001f, 0);
    EXPECT_EQ(nearlyRed, base) << "colours that write the same hex text are equal";
}

TEST(CanvasElement, PicturesCompareByPixels) {
    const QImage picture = filledPicture({3, 2}, Qt::green);
    EXPECT_EQ(CanvasElementKind::ofImage(picture),
              CanvasElementKind::ofImage(filledPicture({3, 2}, Qt::green)));
    // Both pictures have six green pixels, so the size has to count too.
    EXPECT_FALSE(CanvasElementKind::ofImage(picture) ==
                 CanvasElementKind::ofImage(filledPicture({2, 3}, Qt::green)));
    // A detached copy, so the changed pixel leaves the first picture as it was.
    QImage changed = picture.copy();
    changed.setPixelColor(1, 1, Qt::red);
    EXPECT_FALSE(CanvasElementKind::ofImage(picture) == CanvasElementKind::ofImage(changed));
    // The same text under another type is a different kind.
    EXPECT_FALSE(CanvasElementKind::ofText(QStringLiteral("a")) ==
                 CanvasElementKind::ofEmoji(QStringLiteral("a")));
    QImage retina = filledPicture({200, 100}, Qt::green);
    // At two pixels per point, 200 × 100 pixels measure 100 × 50 points.
    retina.setDevicePixelRatio(2);
    EXPECT_EQ(picturePointSize(retina), QSizeF(100, 50));
}

TEST(CanvasElement, TitlesSymbolsAndColourRule) {
    // Text made only of line breaks has nothing to show, so the title falls back to the kind's
    // name.
    CanvasElement note = makeElement(CanvasElementKind::ofText(QStringLiteral("\n\n\n")));
    EXPECT_EQ(note.layerTitle(), QStringLiteral("Text"));
    // Blanks around the text are dropped from the title.
    note.kind.text = QStringLiteral("  Hi  ");
    EXPECT_EQ(note.layerTitle(), QStringLiteral("Hi"));
    // Longer text is cut to 28 characters, with no ellipsis added.
    note.kind.text = QString(40, QLatin1Char('x'));
    EXPECT_EQ(note.layerTitle(), QString(28, QLatin1Char('x')));
    EXPECT_EQ(makeElement(CanvasElementKind::ofCounter(12)).layerTitle(), QStringLiteral("Step 12"));
    EXPECT_EQ(makeElement(CanvasElementKind::ofCounter(12)).kindTitle(), QStringLiteral("Step"));
    EXPECT_EQ(makeElement(CanvasElementKind::ofEmoji(QStringLiteral("🔥"))).layerTitle(),
              QStringLiteral("Emoji 🔥"));
    CanvasElement blur = makeElement(CanvasElementKind::of(Type::blur));
    // Whether a blur takes a colour depends on its mode: pixelating has no use for one, a block is
    // painted in it.
    blur.redaction = RedactionMode::pixelate;
    EXPECT_FALSE(blur.acceptsColor());
    blur.redaction = RedactionMode::block;
    EXPECT_TRUE(blur.acceptsColor());
    EXPECT_FALSE(makeElement(CanvasElementKind::ofImage(QImage())).acceptsColor());
}

TEST(Vocabulary, WordsInAndOut) {
    // Stored words are matched with their case, so a capitalised one names no tool and gives an
    // empty result.
    EXPECT_FALSE(enumFromRawValue<EditorTool>(QStringLiteral("Select")));
    // The stored word and the shown title differ: "counter" is stored, "Step" is shown. Changing a
    // title must not change the word.
    EXPECT_EQ(editorToolTitle(*enumFromRawValue<EditorTool>(QStringLiteral("counter"))),
              QStringLiteral("Step"));
    EXPECT_EQ(editorToolHint(EditorTool::rectangle), QStringLiteral("Rectangle — drag on the canvas"));
    EXPECT_EQ(editorToolShortcutAction(EditorTool::magnifier), QStringLiteral("toolMagnifier"));
    // The stored word is "double", which C++ reserves, so the enumerator needs another name.
    EXPECT_EQ(rawValue(ArrowHeadStyle::doubleHead), QStringLiteral("double"));
    EXPECT_EQ(enumFromRawValue<ArrowHeadStyle>(QStringLiteral("thick")), ArrowHeadStyle::thick);
    EXPECT_EQ(allCases<EditorTool>().size(), 12);
    EXPECT_EQ(annotationPalette().size(), 9);
    int presentationSelectors = 0;
    QStringList sections;
    for (const auto& group : emojiGroups()) {
        sections.append(group.first);
        EXPECT_EQ(group.second.size(), 16) << group.first.toStdString();
        for (const QString& emoji : group.second) {
            // U+FE0F is an invisible character that asks for the coloured form of the symbol
            // before it. Counting it catches one lost while the list is edited, which would be
            // hard to see in the source.
            presentationSelectors += emoji.endsWith(QChar(0xFE0F)) ? 1 : 0;
        }
    }
    EXPECT_EQ(presentationSelectors, 14);
    EXPECT_EQ(sections, QStringList({"Reactions", "Pointers", "Objects"}));
}

TEST(TextTraits, StoredFormNeedsAllFourKeys) {
    const TextTraits traits{false, true, TextAlignmentOption::center, 6};
    EXPECT_EQ(TextTraits::fromJson(traits.toJson()), traits);
    // One missing key rejects the whole object; no default is filled in.
    QJsonObject missing = traits.toJson();
    missing.remove(QStringLiteral("padding"));
    EXPECT_FALSE(TextTraits::fromJson(missing));
    QJsonObject wrong = traits.toJson();
    // An unknown alignment word is rejected as well, even with the other keys intact.
    wrong.insert(QStringLiteral("alignment"), QStringLiteral("justified"));
    EXPECT_FALSE(TextTraits::fromJson(wrong));
    QJsonObject extra = traits.toJson();
    // Unknown keys are ignored, so an object that carries more than the four still reads.
    extra.insert(QStringLiteral("shadow"), true);
    EXPECT_EQ(TextTraits::fromJson(extra), traits);
    EXPECT_NEAR(textHorizontalInset(10, 40, TextFontStyle::sticker), 23.4, 1e-9);
    EXPECT_NEAR(textVerticalInset(10, 40, TextFontStyle::sticker), 15.4, 1e-9);
    // Even with 0 as the first argument some inset remains, here 10 for a font size of 40.
    EXPECT_EQ(textHorizontalInset(0, 40, TextFontStyle::monospace), 10);
}

TEST(ElementGeometry, ConversionsBoundsAndScaling) {
    CanvasElement e = makeElement(CanvasElementKind::of(Type::rectangle), {200, 200}, {100, 50});
    e.rotation = 0.7;
    // Points outside the frame must convert back as exactly as those inside.
    for (QPointF p : {QPointF(0, 0), QPointF(210, 190), QPointF(-40, 999)}) {
        EXPECT_TRUE(near(e.canvasPoint(e.localPoint(p)), p, 1e-9));
    }
    // The position is the frame's centre, while local coordinates start at its top-left corner:
    // half of 100 × 50 is (50, 25).
    EXPECT_TRUE(near(e.localPoint(e.position), QPointF(50, 25), 1e-12));
    // A quarter turn swaps the sides around the centre (200, 200): 100 × 50 covers 50 × 100, so x
    // runs from 175 to 225 and y from 150 to 250.
    e.rotation = std::numbers::pi / 2;
    const QRectF bounds = e.bounds();
    EXPECT_NEAR(bounds.left(), 175, 1e-9);
    EXPECT_NEAR(bounds.top(), 150, 1e-9);
    EXPECT_NEAR(bounds.right(), 225, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 250, 1e-9);

    // A frame without width cannot be divided by. The fraction is then 0.5, the middle.
    CanvasElement thin = makeElement(CanvasElementKind::of(Type::rectangle), {0, 0}, {0, 10});
    EXPECT_EQ(thin.unitPoint({7, 5}).x(), 0.5);

    CanvasElement arrow = makeElement(CanvasElementKind::ofArrow({0, 0}, {1, 1}));
    arrow.textWrapWidth = 100;
    EXPECT_EQ(arrow.scaled(1), arrow);
    // Lengths on the canvas double, such as the font size from 30 to 60 and the wrap width from
    // 100 to 200. Values that are not canvas lengths stay: the end is a fraction of the frame, and
    // the shadow offset is left alone too.
    const CanvasElement doubled = arrow.scaled(2);
    EXPECT_EQ(doubled.position, QPointF(200, 200));
    EXPECT_EQ(doubled.size, QSizeF(160, 80));
    EXPECT_EQ(doubled.fontSize, 60);
    EXPECT_EQ(doubled.textWrapWidth, 200);
    EXPECT_EQ(doubled.kind.end, QPointF(1, 1));
    EXPECT_EQ(doubled.shadowOffset, arrow.shadowOffset);

    // The unit point lands where asked, whatever the rotation.
    e.rotation = 0.3;
    // Returns the centre that the frame needs, with its present size and rotation, for its
    // top-right corner to be at (500, 400).
    const QPointF centre = e.positionPlacing({1, 0}, {500, 400});
    CanvasElement placed = e;
    placed.position = centre;
    EXPECT_TRUE(near(placed.canvasPointOfUnit({1, 0}), {500, 400}, 1e-9));
}

TEST(ElementGeometry, BendFromADragPoint) {
    // The line runs from (50, 100) to (150, 100). A drag point on it gives no bend, and points far
    // off are held to 1 below and -1 above.
    CanvasElement line = makeElement(CanvasElementKind::ofLine({0, 0.5}, {1, 0.5}), {100, 100}, {100, 20});
    EXPECT_NEAR(*line.bend({100, 100}), 0, 1e-12);
    EXPECT_EQ(*line.bend({100, 1000}), 1);
    EXPECT_EQ(*line.bend({100, -1000}), -1);
    // A chord of 0.8 is too short to measure a bend against, so there is no value.
    CanvasElement tiny = makeElement(CanvasElementKind::ofLine({0, 0}, {1, 0}), {0, 0}, {0.8, 0});
    EXPECT_FALSE(tiny.bend({0, 5}));
    // A line answers bend() but offers no handle for it.
    EXPECT_FALSE(line.curveHandlePoint());
    EXPECT_FALSE(makeElement(CanvasElementKind::of(Type::ellipse)).bend({0, 0}));
}

TEST(ElementGeometry, ArrowFrameHugsTheDrawnShapeAndKeepsItsEnds) {
    const ArrowStyle styles[] = {ArrowStyle::straight, ArrowStyle::arc, ArrowStyle::handDrawn};
    const ArrowHeadStyle heads[] = {ArrowHeadStyle::single, ArrowHeadStyle::open, ArrowHeadStyle::thick};
    for (ArrowStyle style : styles) {
        for (ArrowHeadStyle head : heads) {
            CanvasElement arrow =
                makeElement(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {300, 300}, {400, 300});
            arrow.arrowStyle = style;
            arrow.arrowHeadStyle = head;
            // The ends are noted in canvas coordinates, as refitting changes the frame and must
            // rewrite the unit points to keep the ends in place.
            const QPointF start = arrow.canvasPointOfUnit(arrow.kind.start);
            const QPointF end = arrow.canvasPointOfUnit(arrow.kind.end);
            arrow.fitArrowFrame();
            EXPECT_TRUE(near(arrow.canvasPointOfUnit(arrow.kind.start), start, 1e-6));
            EXPECT_TRUE(near(arrow.canvasPointOfUnit(arrow.kind.end), end, 1e-6));
            EXPECT_GE(arrow.size.width(), 8);
            EXPECT_GE(arrow.size.height(), 8);
            if (head != ArrowHeadStyle::thick) { // the banner's rounded tip stops short of the end point
                // The rectangle is normalised because contains() needs its corners in order
                // whichever way the arrow points.
                EXPECT_TRUE(arrow.bounds().contains(QRectF(start, end).normalized()))
                    << rawValue(style).toStdString() << " " << rawValue(head).toStdString();
            }
        }
    }
    // The arrow is level in a frame only 0.5 high; refitting must still leave a side of at least
    // 8.
    CanvasElement flat = makeElement(CanvasElementKind::ofArrow({0, 0.5}, {1, 0.5}), {100, 100}, {200, 0.5});
    flat.arrowStyle = ArrowStyle::straight;
    flat.fitArrowFrame();
    EXPECT_GE(flat.size.height(), 8);

    CanvasElement turned = makeElement(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {300, 300}, {400, 300});
    // A turned arrow is left exactly as it is, down to its frame and unit points.
    turned.rotation = 0.1;
    const CanvasElement before = turned;
    turned.fitArrowFrame();
    EXPECT_EQ(turned, before);
}

} // namespace
