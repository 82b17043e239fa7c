/*
 * Checks cropping of pictures: when it is offered, how a session starts, what a commit changes,
 * and how a reset undoes it. A session holds an element id and a rectangle in that element's own
 * points, and committing turns the rectangle into fractions of the whole picture. The central rule
 * is that whatever part remains visible does not move on the canvas, even when the picture is
 * turned, framed or already cropped. The helpers check this by mapping fixed points of the picture
 * to the canvas before and after.
 */
#include "Document/DocumentFixture.h"
#include "Document/Element/FrameGeometry.h"
#include "Document/GeometryPrinters.h"

#include <QtMath>

namespace {

class CropTest : public DocumentTest {
protected:
    QUuid addPicture(QPointF position = {300, 200}, QSizeF size = {400, 300},
                     const std::function<void(CanvasElement&)>& setUp = {}) {
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return add(CanvasElementKind::ofImage(picture), position, size, setUp);
    }

    // Where a point of the whole picture (in fractions of it) shows on the canvas.
    static QPointF canvasPointOfPicture(const CanvasElement& e, QPointF unit) {
        const QRectF area = framedContentRect(e.framePreset, e.size);
        const QRectF crop = e.cropRect.value_or(QRectF(0, 0, 1, 1));
        return e.canvasPoint(QPointF(area.left() + (unit.x() - crop.x()) / crop.width() * area.width(),
                                     area.top() + (unit.y() - crop.y()) / crop.height() * area.height()));
    }

    static void expectNear(QPointF a, QPointF b, const char* what) {
        EXPECT_NEAR(a.x(), b.x(), 1e-6) << what;
        EXPECT_NEAR(a.y(), b.y(), 1e-6) << what;
    }

    // Crops `id` to `rect` (in its own points) and checks that kept points of the picture stay put.
    void cropKeepingPlace(const QUuid& id, const QRectF& rect, const QList<QPointF>& keptUnits) {
        const CanvasElement before = get(id);
        document->selectOnly(id);
        document->beginCrop();
        ASSERT_TRUE(document->cropSession());
        document->setCropSession(CropSession{id, rect});
        document->commitCrop();
        EXPECT_FALSE(document->cropSession());
        EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Crop"));
        for (QPointF unit : keptUnits) {
            expectNear(canvasPointOfPicture(get(id), unit), canvasPointOfPicture(before, unit),
                       "kept in place");
        }
    }
};

TEST_F(CropTest, TheCommandWorksOnOneVisibleUnlockedPicture) {
    const QUuid only = addPicture();
    EXPECT_EQ(document->croppableElement()->id, only) << "the canvas's only element, nothing selected";
    const struct {
        const char* name;
        std::function<void(CanvasElement&)> setUp;
    } refused[] = {
        {"locked", [](CanvasElement& e) { e.isLocked = true; }},
        {"hidden", [](CanvasElement& e) { e.isHidden = true; }},
    };
    for (const auto& c : refused) {
        // Leaves the new picture as the sole element, so a refusal comes from its lock or hidden
        // state and not from a second element.
        document->setElements({});
        const QUuid id = addPicture({300, 200}, {400, 300}, c.setUp);
        document->selectOnly(id);
        EXPECT_FALSE(document->canCrop()) << c.name;
    }
    document->setElements({});
    document->selectOnly(std::nullopt);
    const QUuid a = addPicture();
    const QUuid b = addPicture({600, 200});
    EXPECT_FALSE(document->canCrop()) << "two elements, nothing selected";
    document->setSelectedIDs({a, b});
    EXPECT_FALSE(document->canCrop()) << "two selected";
    const QUuid note = add(CanvasElementKind::ofText("Hi"));
    document->selectOnly(note);
    EXPECT_FALSE(document->canCrop()) << "not a picture";
    // A refused toggle must not leave a session open on the note.
    document->toggleCrop();
    EXPECT_FALSE(document->cropSession());
}

TEST_F(CropTest, BeginningEndsTextEditingAndStartsOnThePictureArea) {
    const QUuid note = add(CanvasElementKind::ofText("Hi"));
    const QUuid framed =
        addPicture({300, 200}, {400, 300}, [](CanvasElement& e) { e.framePreset = FramePreset::browser; });
    document->setEditingTextID(note);
    document->setTool(EditorTool::arrow);
    document->selectOnly(framed);
    document->toggleCrop();
    ASSERT_TRUE(document->cropSession());
    EXPECT_EQ(document->cropSession()->id, framed);
    // The rectangle starts at the content inside the frame, not at the element's full box, so the
    // frame's border is not part of the crop.
    EXPECT_EQ(document->cropSession()->rect, framedContentRect(FramePreset::browser, {400, 300}));
    EXPECT_FALSE(document->editingTextID());
    EXPECT_EQ(document->tool(), EditorTool::select);
    EXPECT_FALSE(document->canUndo()) << "opening a session is no step";
}

TEST_F(CropTest, ACommitThatKeepsEverythingRecordsNothing) {
    const QUuid id = addPicture();
    // These are the full picture, an inset of 0.4 too small to count, a rectangle reaching past
    // all sides that is cut back to the whole, and a sliver 0.5 wide that is too thin to crop to.
    // None may leave a step or a crop.
    for (const QRectF rect : {QRectF(0, 0, 400, 300), QRectF(0.4, 0, 399.6, 300), QRectF(-50, -50, 600, 600),
                              QRectF(10, 10, 0.5, 100)}) {
        document->setCropSession(CropSession{id, rect});
        document->commitCrop();
        EXPECT_FALSE(document->cropSession());
        EXPECT_FALSE(document->canUndo()) << rect.x() << " " << rect.width();
        EXPECT_FALSE(get(id).cropRect);
    }
    // The element went away meanwhile: the commit only ends the session.
    document->setCropSession(CropSession{QUuid::createUuid(), QRectF(0, 0, 10, 10)});
    document->commitCrop();
    EXPECT_FALSE(document->cropSession());
    EXPECT_FALSE(document->canUndo());
}

TEST_F(CropTest, RepeatedCropsComposeAndKeepTheKeptPartInPlace) {
    const QUuid id = addPicture();
    cropKeepingPlace(id, QRectF(200, 0, 200, 300), {{0.75, 0.5}, {0.5, 0}, {1, 1}});
    EXPECT_EQ(*get(id).cropRect, QRectF(0.5, 0, 0.5, 1));
    EXPECT_EQ(get(id).size, QSizeF(200, 300));
    // The rectangle refers to the element as now shown, 200 wide, so the fractions build on the
    // earlier crop: 0.5 + 100 / 200 * 0.5 = 0.75, with a width of 0.25.
    cropKeepingPlace(id, QRectF(100, 0, 100, 300), {{0.875, 0.5}, {1, 0}});
    EXPECT_EQ(*get(id).cropRect, QRectF(0.75, 0, 0.25, 1));
    document->undo();
    EXPECT_EQ(*get(id).cropRect, QRectF(0.5, 0, 0.5, 1)) << "undo brings the earlier crop back";
}

TEST_F(CropTest, RotatedAndFramedPicturesKeepTheKeptPartInPlace) {
    const QUuid rotated =
        addPicture({300, 200}, {400, 300}, [](CanvasElement& e) { e.rotation = qDegreesToRadians(35.0); });
    // In fractions this keeps x 0.1 to 0.4 and y 0.5 to 0.833, and the points test two corners and
    // the middle. The kept part's centre is (-100, 50) from the old one, and that offset must be
    // turned by 35 degrees before it moves the element.
    cropKeepingPlace(rotated, QRectF(40, 150, 120, 100), {{0.1, 0.5}, {0.4, 0.83}, {0.25, 0.66}});
    const QUuid framed = addPicture({700, 400}, {400, 320}, [](CanvasElement& e) {
        e.framePreset = FramePreset::iPhone;
        e.rotation = qDegreesToRadians(-20.0);
    });
    const QRectF area = framedContentRect(FramePreset::iPhone, get(framed).size);
    // Reaching into the chrome on the left: the crop stops at the picture's edge.
    const QRectF rect(area.left() - 30, area.top() + 40, area.width() / 2 + 30, area.height() / 3);
    const double top = 40 / area.height();
    cropKeepingPlace(framed, rect, {{0.25, top + 1.0 / 6}, {0.01, top + 0.01}, {0.49, top + 0.33}});
    const CanvasElement cropped = get(framed);
    const QSizeF content = framedContentRect(FramePreset::iPhone, cropped.size).size();
    EXPECT_NEAR(content.width(), area.width() / 2, 1e-6) << "the frame is rebuilt around the kept part";
    EXPECT_NEAR(content.height(), area.height() / 3, 1e-6);
    // The natural size must follow the crop, or it would still describe the uncropped element.
    EXPECT_EQ(cropped.naturalSize, std::optional(cropped.size));
}

TEST_F(CropTest, ResetShowsTheWholePictureAroundThePartThatShowed) {
    const QUuid id =
        addPicture({300, 200}, {200, 300}, [](CanvasElement& e) { e.cropRect = QRectF(0.5, 0, 0.5, 1); });
    document->selectOnly(id);
    const CanvasElement before = get(id);
    document->resetCrop();
    const CanvasElement after = get(id);
    EXPECT_FALSE(after.cropRect);
    EXPECT_EQ(after.size, QSizeF(400, 300));
    // The visible right half spans x 200 to 400. At the same scale the whole is 400 wide and spans
    // 0 to 400, so its centre moves from 300 to 200.
    EXPECT_EQ(after.position, QPointF(200, 200)) << "the right half lies where the element was";
    expectNear(canvasPointOfPicture(after, {0.75, 0.25}), canvasPointOfPicture(before, {0.75, 0.25}),
               "reset");
    EXPECT_EQ(document->undoMenuTitle(), QStringLiteral("Undo Reset Crop"));

    const int steps = int(document->undoStack().size());
    document->resetCrop();
    EXPECT_EQ(int(document->undoStack().size()), steps) << "nothing to reset: no step";
}

TEST_F(CropTest, AnchoredMagnifiersKeepLookingAtTheSameSpot) {
    const QUuid host =
        addPicture({300, 200}, {400, 300}, [](CanvasElement& e) { e.rotation = qDegreesToRadians(30.0); });
    const QUuid inside = add(CanvasElementKind::of(CanvasElementKind::Type::magnifier), {350, 220}, {60, 60},
                             [](CanvasElement& e) { e.magnifierSource = QPointF(0.8, 0.5); });
    const QUuid cutAway = add(CanvasElementKind::of(CanvasElementKind::Type::magnifier), {250, 220}, {60, 60},
                              [](CanvasElement& e) { e.magnifierSource = QPointF(0.1, 0.5); });
    document->anchorElement(inside, host);
    document->anchorElement(cutAway, host);
    const CanvasElement old = get(host);
    // An anchored magnifier's source is a fraction of its host, so 0.8 of 400 is 320 points
    // across, and the host's turn is applied to reach the canvas.
    const QPointF insideSpot = old.canvasPoint(QPointF(0.8 * 400, 0.5 * 300));
    const QPointF cutSpot = old.canvasPoint(QPointF(0.1 * 400, 0.5 * 300));
    const QPointF insidePosition = get(inside).position;

    // Keeps the right half, so the sources must be rewritten for the new width: (320 - 200) / 200
    // = 0.6 and (40 - 200) / 200 = -0.8. The list is empty because the magnifiers are what is
    // tested here.
    cropKeepingPlace(host, QRectF(200, 0, 200, 300), {});
    const CanvasElement now = get(host);
    const auto spot = [&](const QUuid& id) {
        const QPointF source = get(id).magnifierSource;
        return now.canvasPoint(QPointF(source.x() * now.size.width(), source.y() * now.size.height()));
    };
    expectNear(spot(inside), insideSpot, "a source inside the kept part");
    expectNear(spot(cutAway), cutSpot, "a source the crop cut away");
    // Holding the source to 0 would make the lens show a different spot, so a negative fraction is
    // valid.
    EXPECT_LT(get(cutAway).magnifierSource.x(), 0) << "not held to the picture";
    expectNear(get(inside).position, insidePosition, "the lens itself stays");
}

} // namespace
