#include "Document/DocumentFixture.h"
#include "Editor/GreyPicture.h"
#include "Editor/Overlays/CanvasDamage.h"

#include <functional>

namespace {

bool covers(const QList<QRectF>& areas, const QRectF& rect) {
    QRegion region;
    for (const QRectF& area : areas)
        region += area.toAlignedRect();
    return (QRegion(rect.toAlignedRect()) - region).isEmpty();
}

bool touches(const QList<QRectF>& areas, const QRectF& rect) {
    return std::any_of(areas.begin(), areas.end(), [&](const QRectF& area) { return area.intersects(rect); });
}

// Two pictures far apart, a rectangle, a redaction beside it and a magnifier enlarging the first
// picture, on a 2000 x 1200 canvas.
class CanvasDamageTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        document->setCanvasSize(2000, 1200);
        first = document->addImage(greyPicture(300, 200), QPointF(250, 200));
        far = document->addImage(greyPicture(300, 200), QPointF(1700, 1000));
        box = *document->addDrawnElement(EditorTool::rectangle, {900, 500}, {1000, 560});
        blur = *document->addDrawnElement(EditorTool::blur, {1010, 500}, {1100, 560});
        lens = *document->addMagnifier(first, {240, 190}, {260, 210});
        before = document->elements();
    }

    QList<CanvasElement> changed(const QUuid& id, const std::function<void(CanvasElement&)>& change) const {
        QList<CanvasElement> elements = before;
        for (CanvasElement& element : elements)
            if (element.id == id)
                change(element);
        return elements;
    }
    const CanvasElement& was(const QUuid& id) const { return *findElement(before, id); }

    QUuid first, far, box, blur, lens;
    QList<CanvasElement> before;
};

TEST_F(CanvasDamageTest, CoversWhatChangedAndWhatIsDrawnFromIt) {
    // The rectangle moved: where it was and where it is, and the redaction beside it that blurs
    // what lies there; never the far picture.
    const QList<CanvasElement> moved =
        changed(box, [](CanvasElement& e) { e.position += QPointF(-300, 200); });
    const std::optional<QList<QRectF>> areas = CanvasDamage::changedAreas(before, moved);
    ASSERT_TRUE(areas);
    EXPECT_TRUE(covers(*areas, was(box).bounds()));
    EXPECT_TRUE(covers(*areas, findElement(moved, box)->bounds()));
    EXPECT_TRUE(covers(*areas, was(blur).bounds()));
    EXPECT_FALSE(touches(*areas, was(far).bounds()));

    // The first picture changed: the magnifier enlarging it shows the change in its lens.
    const QList<CanvasElement> recoloured = changed(first, [](CanvasElement& e) { e.opacity = 0.5; });
    const std::optional<QList<QRectF>> lensAreas = CanvasDamage::changedAreas(before, recoloured);
    ASSERT_TRUE(lensAreas);
    EXPECT_TRUE(covers(*lensAreas, was(lens).bounds()));

    // Added and removed elements count where they stand.
    QList<CanvasElement> fewer = before;
    fewer.removeIf([&](const CanvasElement& e) { return e.id == far; });
    const std::optional<QList<QRectF>> removed = CanvasDamage::changedAreas(before, fewer);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(covers(*removed, was(far).bounds()));
    EXPECT_TRUE(CanvasDamage::changedAreas(before, before)->isEmpty());
}

TEST_F(CanvasDamageTest, ChangesThatReachEverywhereAskForTheWholeCanvas) {
    // A new stacking order changes what covers what anywhere.
    QList<CanvasElement> restacked = before;
    restacked.move(0, 1);
    EXPECT_FALSE(CanvasDamage::changedAreas(before, restacked));
    // A backdrop made from the first picture changes with it.
    const QList<CanvasElement> recoloured = changed(first, [](CanvasElement& e) { e.opacity = 0.5; });
    EXPECT_FALSE(CanvasDamage::changedAreas(before, recoloured, true));
    EXPECT_TRUE(
        CanvasDamage::changedAreas(before, changed(box, [](CanvasElement& e) { e.opacity = 0.5; }), true));
    // A frame that is not a number has no place to repaint.
    EXPECT_FALSE(CanvasDamage::changedAreas(before, changed(box, [](CanvasElement& e) {
                                                e.position.setX(std::numeric_limits<double>::quiet_NaN());
                                            })));
}

} // namespace
