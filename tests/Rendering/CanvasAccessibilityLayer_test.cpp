/*
 * Checks what the accessibility layer derives from a document: a spoken label for each kind, the
 * ring around a focused element, and the boxes of the visible elements. Labels are built from a
 * lone element, while rings and boxes need the fixture's document with its selection and zoom.
 */
#include "Document/DocumentFixture.h"
#include "Rendering/CanvasAccessibilityLayer.h"

namespace {

using Type = CanvasElementKind::Type;

class CanvasAccessibilityLayerTest : public DocumentTest {};

TEST_F(CanvasAccessibilityLayerTest, LabelsSayWhatEachKindIs) {
    const struct {
        CanvasElementKind kind;
        const char* label;
    } cases[] = {
        {CanvasElementKind::ofImage(QImage(2, 2, QImage::Format_RGB32)), "Image"},
        {CanvasElementKind::ofText(QStringLiteral(" \n\t ")), "Text, empty"},
        {CanvasElementKind::ofText(QStringLiteral("  two words \n")), "Text: two words"},
        {CanvasElementKind::ofEmoji(QStringLiteral("\U0001F600")), "Emoji \U0001F600"},
        {CanvasElementKind::ofArrow({0, 0}, {1, 1}), "Arrow"},
        {CanvasElementKind::ofLine({0, 0}, {1, 1}), "Line"},
        {CanvasElementKind::ofHighlight({{0, 0}, {1, 1}}), "Highlight"},
        {CanvasElementKind::ofDraw({{0, 0}, {1, 1}}), "Draw"},
        {CanvasElementKind::ofCounter(3), "Step 3"},
        {CanvasElementKind::of(Type::rectangle), "Rectangle"},
        {CanvasElementKind::of(Type::ellipse), "Ellipse"},
        {CanvasElementKind::of(Type::blur), "Blur"},
        {CanvasElementKind::of(Type::magnifier), "Magnifier"},
    };
    for (const auto& c : cases) {
        const CanvasElement element(QUuid::createUuid(), c.kind, {10, 10}, {20, 20});
        EXPECT_EQ(CanvasAccessibilityLayer::elementLabel(element), QString::fromUtf8(c.label));
    }
}

TEST_F(CanvasAccessibilityLayerTest, TheFocusRingKeepsItsScreenSizeAndNeedsOneSelectedElement) {
    // Positions are centres: an 80 by 60 rectangle at (100, 100) starts at (60, 70), which is
    // where the expected frame below begins before its margin.
    const QUuid a = addRect({100, 100}, {80, 60});
    const QUuid b = addRect({300, 100}, {80, 60});
    document->setSelectedIDs({a});
    EXPECT_FALSE(CanvasAccessibilityLayer::focusRing(*document, false));
    document->setZoom(0.1);
    const auto ring = CanvasAccessibilityLayer::focusRing(*document, true);
    ASSERT_TRUE(ring);
    // At zoom 0.1 the ring is sized as at zoom 0.2: s = 5.
    EXPECT_EQ(ring->frame, QRectF(60 - 25, 70 - 25, 80 + 50, 60 + 50));
    // With s = 5 the width is 2.5 × 5 and the radius 4 × 5, just as the frame's margin of 25 is 5
    // × 5.
    EXPECT_DOUBLE_EQ(ring->lineWidth, 12.5);
    EXPECT_DOUBLE_EQ(ring->cornerRadius, 20);
    document->setSelectedIDs({a, b});
    EXPECT_FALSE(CanvasAccessibilityLayer::focusRing(*document, true));
}

TEST_F(CanvasAccessibilityLayerTest, HiddenElementsAreLeftOutAndFlatOnesGetAPoint) {
    // The line is 100 wide and has no height at y = 50. Its box must grow to one point, half on
    // each side, hence 49.5 to 50.5.
    add(CanvasElementKind::ofLine({0, 0}, {1, 0}), {50, 50}, {100, 0});
    addRect({100, 100}, {80, 60}, [](CanvasElement& e) { e.isHidden = true; });
    const QList<ElementAccessibilityElement> elements = CanvasAccessibilityLayer::elements(*document);
    ASSERT_EQ(elements.size(), 1);
    EXPECT_EQ(elements[0].box, QRectF(0, 49.5, 100, 1));
}

} // namespace
