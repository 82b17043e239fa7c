#include "Document/Document/CanvasDocument.h"
#include "Editor/Widgets/Canvas/CropOverlay.h"
#include "Platform/Preferences.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A 400 × 300 picture whose top-left corner shows at (100, 100) of a view at zoom 2.
class CropOverlayWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::shared().clear();
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        CanvasElement element(QUuid::createUuid(), CanvasElementKind::ofImage(image), {100, 75}, {200, 150});
        id = element.id;
        document.setElements({element});
        document.setZoom(2);
        parent.resize(800, 600);
        parent.show();
        overlay = new CropOverlay(
            document, [] { return QRectF(QPointF(0, 0), QSizeF(600, 500)); }, parent);
    }
    void TearDown() override { Preferences::shared().clear(); }

    QPoint view(QPointF canvas) const { return (canvas * 2).toPoint(); }

    CanvasDocument document;
    QWidget parent;
    CropOverlay* overlay = nullptr;
    QUuid id;
};

TEST_F(CropOverlayWidgetTest, ShowsOnlyWhileACropIsOpenAndCoversItsParent) {
    EXPECT_FALSE(overlay->isVisibleTo(&parent)) << "the canvas takes every event";
    document.beginCrop();
    EXPECT_TRUE(overlay->isVisibleTo(&parent));
    parent.resize(900, 700);
    EXPECT_EQ(overlay->size(), QSize(900, 700));
    // Outside the crop the picture darkens; inside it stays as the canvas shows it.
    CropSession session = *document.cropSession();
    session.rect = QRectF(100, 0, 100, 150);
    document.setCropSession(session);
    QImage frame(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    overlay->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_NEAR(frame.pixelColor(view({50, 75})).red(), 115, 2) << "55 % black over white";
    EXPECT_EQ(frame.pixelColor(view({150, 30})), QColor(Qt::white));
    EXPECT_EQ(frame.pixelColor(view({300, 250})), QColor(Qt::white)) << "the canvas beside the picture";
    document.setCropSession(std::nullopt);
    EXPECT_FALSE(overlay->isVisibleTo(&parent));
}

TEST_F(CropOverlayWidgetTest, GripsHoldSixteenPointsAndTheImageAreaAndADoubleClickCommits) {
    document.beginCrop();
    // The left grip dragged far right stops 16 points before the right edge.
    QTest::mousePress(overlay, Qt::LeftButton, {}, view({0, 75}));
    QTest::mouseMove(overlay, view({900, 75}));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, view({900, 75}));
    EXPECT_EQ(document.cropSession()->rect, QRectF(184, 0, 16, 150));
    // ...and dragged back past the picture's left edge stops at it.
    QTest::mousePress(overlay, Qt::LeftButton, {}, view({184, 75}));
    QTest::mouseMove(overlay, view({-100, 75}));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, view({-100, 75}));
    EXPECT_EQ(document.cropSession()->rect, QRectF(0, 0, 200, 150));
    // The bottom-right corner up and left, then a double click inside commits.
    QTest::mousePress(overlay, Qt::LeftButton, {}, view({200, 150}));
    QTest::mouseMove(overlay, view({120, 90}));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, view({120, 90}));
    EXPECT_EQ(document.cropSession()->rect, QRectF(0, 0, 120, 90));
    QTest::mouseDClick(overlay, Qt::LeftButton, {}, view({60, 45}));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, view({60, 45}));
    EXPECT_FALSE(document.cropSession());
    EXPECT_EQ(document.element(id)->size, QSizeF(120, 90));
    EXPECT_EQ(*document.element(id)->cropRect, QRectF(0, 0, 0.6, 0.6));
}

TEST_F(CropOverlayWidgetTest, AClickOnTheWorkspaceBesideTheCanvasKeepsTheCrop) {
    document.beginCrop();
    QTest::mousePress(overlay, Qt::LeftButton, {}, view({200, 150}));
    QTest::mouseMove(overlay, view({120, 90}));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, view({120, 90}));
    // The canvas ends at (600, 500) in the view: this is the backdrop around it.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(760, 560));
    EXPECT_FALSE(document.cropSession());
    EXPECT_EQ(*document.element(id)->cropRect, QRectF(0, 0, 0.6, 0.6));
}

} // namespace
