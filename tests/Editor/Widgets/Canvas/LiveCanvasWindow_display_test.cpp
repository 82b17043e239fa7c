// The editor canvas's live background drawn straight into a window over the canvas, on a real X
// server with Mesa's GL.
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PresetBackground.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentDrag.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasBackgroundLayer.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "support/WaitingAssertions.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QVector3D>
#include <gtest/gtest.h>

namespace {

// The mean colour of a part of a picture.
QVector3D meanOf(const QImage& image, const QRect& area) {
    QVector3D sum;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += QVector3D(qRed(pixel), qGreen(pixel), qBlue(pixel));
        }
    }
    return sum / float(area.width() * area.height());
}

// A view of a canvas with a picture, in a workspace with a panel floating over the canvas, as the
// editor has them.
struct LiveCanvas {
    LiveCanvas() : viewport(document), intake(document), view(document, viewport, intake, &workspace) {
        QImage picture(300, 180, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::darkBlue);
        QPainter(&picture).fillRect(20, 20, 120, 60, Qt::white);
        document.addImage(picture, QPointF(640, 400));
        document.setSelectedIDs({});
        workspace.resize(900, 600);
        view.setGeometry(workspace.rect());
        viewport.setViewportSize(QSizeF(900, 600));
        panel.setParent(&workspace);
        panel.setAutoFillBackground(true);
        QPalette colours = panel.palette();
        colours.setColor(QPalette::Window, QColor(230, 20, 160));
        panel.setPalette(colours);
        panel.setGeometry(160, 420, 120, 40);
    }
    // What the screen shows of the workspace, the window over the canvas included.
    QImage onScreen() const {
        const QPoint at = workspace.mapToGlobal(QPoint(0, 0));
        return workspace.screen()
            ->grabWindow(0, at.x(), at.y(), workspace.width(), workspace.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Where a canvas area shows in the view.
    QRect inView(const QRectF& area) const {
        const double zoom = document.zoom();
        return QRectF(view.canvasRect().topLeft() + area.topLeft() * zoom, area.size() * zoom).toRect();
    }
    void renderBackgroundNow() const {
        const CanvasSettings& settings = document.settings();
        BackgroundRenderCache::shared().image(
            canvasPreset(settings), BackgroundRenderCache::fullSizeCap,
            presetShownPixelSize(settings.size * document.zoom(), settings.size, view.devicePixelRatioF()));
    }

    CanvasDocument document;
    QWidget workspace;
    EditorViewport viewport;
    PictureIntake intake;
    CanvasView view;
    QWidget panel;
};

} // namespace

TEST(LiveCanvasWindow, ASliderDragDrawsFramesIntoAWindowBeneathWhatLiesInFrontOfTheBackground) {
    if (GLMeshRenderer::shared() == nullptr) {
        GTEST_SKIP() << "no OpenGL context for live frames";
    }
    LiveCanvas canvas;
    const auto* layer = canvas.view.findChild<CanvasBackgroundLayer*>();
    ASSERT_NE(layer, nullptr);
    canvas.renderBackgroundNow();
    canvas.workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas.workspace, stateBoundMs));
    ASSERT_EVENTUALLY(layer->liveWindow() != nullptr);
    ASSERT_EVENTUALLY(canvas.document.backgroundAdjustmentPreview().surfaceCount == 1);
    const QRect bare = canvas.inView(QRectF(40, 40, 160, 160));
    const QRect mark = canvas.inView(QRectF(640 - 150 + 30, 400 - 90 + 30, 100, 40));
    const QRect picture = canvas.inView(QRectF(640 - 150 + 30, 400 - 90 + 110, 240, 50));
    const QRect panel = canvas.panel.geometry().adjusted(4, 4, -4, -4);
    ASSERT_TRUE(canvas.view.canvasRect().contains(QRectF(panel))) << "the panel floats over the canvas";
    // The view has painted once the screen shows the white of the picture and the panel's colour.
    QImage before;
    ASSERT_TRUE(becomesTrueWithin([&] {
        before = canvas.onScreen();
        return (meanOf(before, mark) - QVector3D(255, 255, 255)).length() < 2 &&
               (meanOf(before, panel) - QVector3D(230, 20, 160)).length() < 2;
    })) << "the view never showed on the screen";

    // The exposure brightens the whole look: frames go to the window, the view paints once.
    int viewPaints = 0;
    QObject::connect(&canvas.view, &CanvasView::framePainted, [&] { ++viewPaints; });
    QSignalSpy writes(&canvas.document, &CanvasDocument::settingsChanged);
    BackgroundAdjustmentDrag drag(canvas.document, BackgroundControl::exposure);
    drag.begin();
    for (int step = 1; step <= 8; ++step) {
        drag.change(0.4 + step * 0.05);
        QTest::qWait(30);
    }
    ASSERT_EVENTUALLY(layer->liveWindow()->isShown() && layer->liveFramesPresented() > 2);
    // Resting, the look renders once more in full.
    ASSERT_EVENTUALLY(layer->live().showsLookAtRest());
    const QImage live = canvas.onScreen();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_LE(viewPaints, 3) << layer->liveFramesPresented() << " frames presented";
    EXPECT_GT(meanOf(live, bare).length(), meanOf(before, bare).length() + 30) << "the frame shows";
    for (const QRect& area : {mark, picture, panel}) {
        EXPECT_LT((meanOf(live, area) - meanOf(before, area)).length(), 2)
            << "in front of the frame at " << area.x() << "," << area.y();
    }

    drag.end();
    EXPECT_EQ(writes.count(), 1);
    canvas.renderBackgroundNow();
    // The canvas's own picture of the look takes over and the window goes.
    ASSERT_EVENTUALLY(!layer->liveWindow()->isShown());
    // The view paints where the window was.
    QImage finished;
    becomesTrueWithin([&] {
        finished = canvas.onScreen();
        return (meanOf(finished, bare) - meanOf(live, bare)).length() < 12;
    });
    EXPECT_LT((meanOf(finished, bare) - meanOf(live, bare)).length(), 12) << "the live frame is the look";
    for (const QRect& area : {mark, picture, panel}) {
        EXPECT_LT((meanOf(finished, area) - meanOf(live, area)).length(), 2);
    }
    BackgroundRenderCache::shared().waitForRenders();
}
