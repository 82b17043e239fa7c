// Pictures of the background gallery beside a live background, at rest and with a slider held
// mid-drag, for looking at by eye. Needs a display (an Xvfb will do):
//   build/tools/background_gallery_shots <folder>
#include "Backgrounds/BackgroundRenderCache.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Backgrounds/Widgets/BackgroundGallery.h"
#include "Backgrounds/Widgets/LiveBackgroundSurface.h"
#include "Backgrounds/Widgets/PresetBackgroundWidget.h"
#include "Document/Document/CanvasDocument.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <cstdio>

namespace {

// Lets renders land and the window repaint.
void settle(int milliseconds) {
    // The order matters: qWait() runs the event loop, so updates queued by the finished renders
    // are handled within the wait.
    BackgroundRenderCache::shared().waitForRenders();
    QTest::qWait(milliseconds);
}

// What the screen shows of the window, native child windows (the live surface) included.
bool save(QWidget& window, const QString& path) {
    // The pixels come from the screen, so the window has to be exposed, and anything lying over it
    // would be in the picture too.
    const bool saved = window.screen()->grabWindow(window.winId()).save(path);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: background_gallery_shots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // Declared before the window and so destroyed after it: the canvas and the gallery, which are
    // given the document or parts of it, go with the window first.
    CanvasDocument document;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* canvas = new PresetBackgroundWidget;
    canvas->setMinimumSize(640, 400);
    canvas->setRenderSize(document.settings().size);
    canvas->setUsesLiveBackground(true, &document.backgroundAdjustmentPreview());
    canvas->setPreset(canvasPreset(document.settings()));
    // The call above sets the starting preset; this connection carries later changes of the
    // settings to the canvas, and ends with the canvas as its context object.
    QObject::connect(&document, &CanvasDocument::settingsChanged, canvas,
                     [&] { canvas->setPreset(canvasPreset(document.settings())); });
    layout->addWidget(canvas, 1);
    auto* scroll = new QScrollArea;
    auto* holder = new QWidget;
    auto* padded = new QVBoxLayout(holder);
    const int padding = BackgroundGallery::padding;
    padded->setContentsMargins(padding, padding, padding, padding);
    auto* gallery = new BackgroundGallery(document);
    // The holder's margins add the padding back on both sides, so the padded content comes to
    // preferredWidth.
    gallery->setFixedWidth(BackgroundGallery::preferredWidth - 2 * padding);
    padded->addWidget(gallery);
    scroll->setWidget(holder);
    scroll->setWidgetResizable(true);
    // The 16 pixels beyond the content's width are for the frame and the vertical scroll bar that
    // content taller than the area brings up.
    scroll->setFixedWidth(BackgroundGallery::preferredWidth + 16);
    scroll->setMaximumHeight(520);
    layout->addWidget(scroll);
    window.resize(960, 520);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    settle(1500);
    bool ok = save(window, folder + QStringLiteral("/gallery.png"));

    // Hold the first slider down halfway through a drag.
    const QList<BackgroundAdjustmentSlider*> rows = gallery->adjustmentControls()->sliders();
    // Without sliders the mid-drag picture is skipped, and `ok` keeps its value.
    if (!rows.isEmpty()) {
        QSlider* slider = rows.front()->slider();
        scroll->ensureWidgetVisible(slider);
        // While the slider is down, setSliderPosition() also emits sliderMoved, as a drag by hand
        // does.
        slider->setSliderDown(true);
        // Moves in steps of 25 with a pause after each, stopping at the last position not above
        // the half. A slider that starts beyond the half stays where it is and is only held down.
        for (int position = slider->value(); position <= BackgroundAdjustmentSlider::steps / 2;
             position += 25) {
            slider->setSliderPosition(position);
            QTest::qWait(16);
        }
        settle(800);
        // save() stands before `ok` so that && cannot skip it: a picture that failed earlier does
        // not keep this one from being written.
        ok = save(window, folder + QStringLiteral("/slider-mid-drag.png")) && ok;
        slider->setSliderDown(false);
    }
    scroll->ensureWidgetVisible(gallery->chooseButton());
    settle(300);
    ok = save(window, folder + QStringLiteral("/gallery-picture-section.png")) && ok;
    // Only reported: how the background was drawn does not change the exit code, which depends on
    // the pictures being saved.
    std::fprintf(stderr, "live surface: %s\n",
                 canvas->liveSurface()
                     ? (canvas->liveSurface()->presentsDirectly() ? "drawn by the GL thread" : "read back")
                     : "pictures");
    return ok ? 0 : 1;
}
