// Pictures of the editor's canvas for looking at by eye: a square canvas with the safe-area guides
// on, a blur redaction and a glass note, and the canvas while a background slider is held mid-drag
// (live frames, document unwritten).
// Needs a display (an Xvfb will do) and its own settings folder, since it turns the guides on:
//   XDG_CONFIG_HOME=$(mktemp -d) build/tools/editor_canvas_shots <folder>
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentDrag.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Platform/Preferences.h"
#include "Rendering/Geometry/SafeArea.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <cstdio>

namespace {

// What the screen shows of the widget, windows drawn straight by OpenGL over it included.
bool save(QWidget& widget, const QString& path) {
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    const bool saved =
        widget.screen()->grabWindow(0, at.x(), at.y(), widget.width(), widget.height()).save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

QImage screenshotStandIn() {
    QImage image(900, 560, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xF4, 0xF4, 0xF6));
    QPainter painter(&image);
    painter.fillRect(0, 0, 900, 44, QColor(0x2B, 0x2D, 0x33));
    painter.fillRect(40, 90, 380, 28, QColor(0x3D, 0x7B, 0xF0));
    for (int row = 0; row < 8; ++row)
        painter.fillRect(40, 150 + row * 44, 820 - row * 50, 18, QColor(0xC9, 0xCC, 0xD3));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: editor_canvas_shots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    Preferences::shared().setValue(QString::fromLatin1(SafeArea::preferenceKey), true);

    CanvasDocument document;
    CanvasSettings settings = document.settings();
    settings.size = QSizeF(1080, 1080);
    document.setSettings(settings);
    document.addImage(screenshotStandIn(), QPointF(540, 540));
    // A blur redaction and a liquid-glass note over the bare background: both show what lies
    // beneath them, which the slider changes.
    document.setRedactionMode(RedactionMode::blur);
    document.addDrawnElement(EditorTool::blur, QPointF(60, 60), QPointF(420, 220));
    const QUuid note = document.addText(QStringLiteral("Glass"), QPointF(820, 140), false);
    document.updateElement(note, [](CanvasElement& e) { e.material = SurfaceMaterial::liquidGlass; });
    document.setSelectedIDs({});
    EditorViewport viewport(document);
    PictureIntake intake(document);
    CanvasView view(document, viewport, intake);
    view.resize(900, 760);
    viewport.setViewportSize(QSizeF(view.size()));
    viewport.zoomToFit();
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        std::fprintf(stderr, "the window did not show\n");
    BackgroundRenderCache::shared().waitForRenders();
    QTest::qWait(1500);
    save(view, folder + QStringLiteral("/canvas-safe-area.png"));

    // Hold the first slider half way; the canvas follows on live frames, the document waits.
    BackgroundAdjustmentControls controls(document);
    controls.show();
    QSignalSpy writes(&document, &CanvasDocument::settingsChanged);
    QSlider* slider = controls.sliders().front()->slider();
    slider->setSliderDown(true);
    for (int step = 0; step <= BackgroundAdjustmentSlider::steps * 3 / 4; step += 8) {
        slider->setSliderPosition(step);
        QTest::qWait(4);
    }
    QTest::qWait(600);
    save(view, folder + QStringLiteral("/canvas-slider-mid-drag.png"));
    std::fprintf(stderr, "document writes during the drag: %d\n", int(writes.count()));
    slider->setSliderDown(false);
    QTest::qWait(200);
    std::fprintf(stderr, "document writes after release: %d\n", int(writes.count()));
    BackgroundRenderCache::shared().waitForRenders();
    QTest::qWait(1500);
    save(view, folder + QStringLiteral("/canvas-after-release.png"));

    // The hidden exposure changes the whole look, so a stale blur or glass would stand out.
    BackgroundAdjustmentDrag exposure(document, BackgroundControl::exposure);
    exposure.begin();
    for (int step = 1; step <= 8; ++step) {
        exposure.change(step / 10.0);
        QTest::qWait(16);
    }
    QTest::qWait(600);
    save(view, folder + QStringLiteral("/canvas-exposure-mid-drag.png"));
    exposure.end();
    BackgroundRenderCache::shared().waitForRenders();
    QTest::qWait(1500);
    save(view, folder + QStringLiteral("/canvas-exposure-after-release.png"));
    return 0;
}
