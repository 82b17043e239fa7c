/*
 * Supplies a canvas view with live background frames while the background is adjusted, and lays
 * the safe-area overlay and its tooltips over the canvas. A shared OpenGL renderer that exists is
 * taken at once; otherwise a worker thread makes it after the first paint, once the background
 * picker is open. From then on liveFrame passes the wanted look and size to the live background
 * and returns a frame or an empty image. Frames are shown through a direct window or drawn by
 * paintLiveFrame, and followLiveFrame keeps that window in step.
 */
#include "Editor/Widgets/Canvas/CanvasBackgroundLayer.h"

#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PictureFill.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/View/CanvasChromeState.h"
#include "Platform/Preferences.h"
#include "Platform/WorkerThreads.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "Rendering/Geometry/ContinuousCorners.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

CanvasBackgroundLayer::CanvasBackgroundLayer(CanvasDocument& document, QWidget& view,
                                             std::function<QRectF()> canvasRect, Preferences* preferences)
    : QObject(&view), m_document(document), m_view(view), m_canvasRect(std::move(canvasRect)),
      m_live(document.backgroundAdjustmentPreview(), nullptr),
      m_safeArea(preferences ? *preferences : Preferences::shared()) {
    // The renderer is fetched on this thread only when it has been made already; otherwise the
    // flag leaves it to startRendererWhenWanted.
    m_awaitsRenderer = !GLMeshRenderer::isSharedMade();
    if (!m_awaitsRenderer) {
        useRenderer(GLMeshRenderer::shared());
    }
    // The adjustment sliders live in the background picker: OpenGL starts as it opens, well before
    // a person's first drag.
    connect(&CanvasChromeState::shared(), &CanvasChromeState::showBackgroundChanged, this,
            &CanvasBackgroundLayer::startRendererWhenWanted);
    connect(&m_live, &LiveCanvasBackground::frameChanged, this, [this] {
        followLiveFrame();
        Q_EMIT backgroundChanged();
    });
    connect(&m_presetView, &PresetBackgroundView::pictureChanged, this, [this] {
        // The render leaves its buffers behind, to be given back once work rests.
        MemoryPressureWatch::shared().pictureArrived();
        Q_EMIT backgroundChanged();
    });
    connect(&m_safeArea, &SafeAreaOverlay::changed, this, &CanvasBackgroundLayer::overlayChanged);
    connect(&document, &CanvasDocument::zoomChanged, this, &CanvasBackgroundLayer::follow);
    connect(&document, &CanvasDocument::settingsChanged, this, &CanvasBackgroundLayer::follow);
    view.installEventFilter(this);
    // The signals report later changes only, so the first size, zoom and pixel scale are passed on
    // here.
    follow();
}

void CanvasBackgroundLayer::follow() {
    m_safeArea.setCanvasSize(m_document.settings().size);
    m_safeArea.setZoom(m_document.zoom());
    // Screen pixels per canvas unit: zoom 1.5 on a display with ratio 2 gives 3.
    const double scale = m_document.zoom() * m_view.devicePixelRatioF();
    if (scale != m_pixelScale) {
        m_pixelScale = scale;
        MemoryPressureWatch::shared().setScreenPixelScale(scale);
    }
}

void CanvasBackgroundLayer::startRendererWhenWanted() {
    // The first paint and the opening of the picker can come in either order, and both lead here.
    // Clearing the flag before the work starts keeps a second request from being queued.
    if (m_awaitsRenderer && m_painted && CanvasChromeState::shared().showBackground()) {
        m_awaitsRenderer = false;
        makeRendererAside();
    }
}

void CanvasBackgroundLayer::makeRendererAside() {
    // The layer may be deleted while the worker runs, so the worker just carries this guarded
    // pointer and does not use the layer itself.
    QPointer<CanvasBackgroundLayer> self(this);
    workerThreads().start([self] {
        GLMeshRenderer* renderer = GLMeshRenderer::shared();
        // Posted to the application object, which does not depend on the layer's lifetime. The
        // pointer is then tested on the application's thread, where the layer's view lives and is
        // deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, renderer] {
                if (self) {
                    self->useRenderer(renderer);
                }
            },
            Qt::QueuedConnection);
    });
}

void CanvasBackgroundLayer::useRenderer(GLMeshRenderer* renderer) {
    // A null renderer leaves everything as it was, and a live background that is already available
    // is not set up twice.
    if (renderer == nullptr || m_live.isAvailable()) {
        return;
    }
    m_window = LiveCanvasWindow::make(*renderer, m_view, m_canvasRect);
    // Making the window can yield none; the renderer is then still used, but with no presenter
    // set.
    if (m_window) {
        m_window->onNeedsFrame = [this] { m_live.presentAgain(); };
        m_live.setPresenter(m_window->presenter());
    }
    m_live.setRenderer(renderer);
    // The next paint tells the live background the canvas's look and size, for the first drag.
    m_view.update();
}

void CanvasBackgroundLayer::allowLiveWindow(bool allowed) {
    if (allowed == m_liveWindowAllowed) {
        return;
    }
    m_liveWindowAllowed = allowed;
    if (m_window) {
        // An empty function takes the direct path away, and followLiveFrame then tells the window
        // whether it is still active.
        m_live.setPresenter(allowed ? m_window->presenter() : LiveFrameRenderer::PresentFunction());
        followLiveFrame();
    }
}

void CanvasBackgroundLayer::followLiveFrame() {
    if (m_window) {
        // Until liveFrame has recorded a wish there is no pixel size to pass on, so the window
        // gets an empty one.
        m_window->setActive(m_live.showsFrame() && m_live.presentsDirectly(),
                            m_liveWish ? m_liveWish->second : QSize());
    }
}

void CanvasBackgroundLayer::viewPainted() {
    if (m_window) {
        m_window->viewPainted();
    }
}

QImage CanvasBackgroundLayer::liveFrame(const QRectF& canvas) {
    const CanvasSettings& settings = m_document.settings();
    if (settings.background != CanvasBackground::preset || !m_live.isAvailable())
        return {};
    const double ratio = m_view.devicePixelRatioF();
    // Just the key's width and height are used, so live frames get their pixel size from the same
    // rule as the render cache.
    const BackgroundRenderCache::Key onScreen =
        BackgroundRenderCache::makeKey(QString(), BackgroundRenderCache::fullSizeCap, canvas.size() * ratio);
    const QSize pixelSize(onScreen.width, onScreen.height);
    // Compared with the last wish, so repeated calls with the same look and size do not ask for
    // the frame again.
    if (!(m_liveWish && m_liveWish->first == settings && m_liveWish->second == pixelSize)) {
        // The live frames follow the canvas's look and size, for when a drag starts.
        m_liveWish = {settings, pixelSize};
        m_live.show(canvasPreset(settings), pixelSize);
        followLiveFrame();
    }
    if (!m_live.showsFrame())
        return {};
    if (!m_document.backgroundAdjustmentPreview().isActive()) {
        // After the drag: the canvas's own picture takes over once it is finished.
        m_presetView.picture(canvasPreset(settings), canvas.size(), settings.size, ratio);
        if (m_presetView.showsFinishedPicture()) {
            m_live.pictureArrived();
            return {};
        }
    }
    // Reached during a drag, and after it for as long as the finished picture is still on its way,
    // so there is no gap between the two.
    return m_live.frame();
}

void CanvasBackgroundLayer::paintLiveFrame(QPainter& painter, const QRectF& canvas,
                                           const QImage& frame) const {
    painter.save();
    // The corner radius is in canvas units and the rectangle in view points: radius 20 at zoom 0.5
    // clips with 10. Intersecting keeps a clip the painter already has.
    painter.setClipPath(continuousRoundedRect(canvas, m_document.settings().cornerRadius * m_document.zoom()),
                        Qt::IntersectClip);
    drawPictureFilling(painter, frame, canvas);
    painter.restore();
}

void CanvasBackgroundLayer::paintOver(QPainter& painter, const QRectF& canvas) const {
    if (!m_safeArea.shownZone())
        return;
    painter.save();
    // After the move and the scale the overlay can paint in canvas units, with its origin at the
    // canvas's top left corner.
    painter.translate(canvas.topLeft());
    painter.scale(m_document.zoom(), m_document.zoom());
    m_safeArea.paint(painter);
    painter.restore();
}

// Returns true just for a tooltip it has shown; the view still handles its other events itself.
bool CanvasBackgroundLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_view)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        if (!m_painted) {
            // In the turn after this first frame, for a picker open already.
            m_painted = true;
            // The filter runs before the view handles its paint event, so a direct call here would
            // come ahead of the first frame.
            QTimer::singleShot(0, this, &CanvasBackgroundLayer::startRendererWhenWanted);
        }
        break;
    case QEvent::ScreenChangeInternal:
    case QEvent::Show:
        // A new screen can bring another device pixel ratio without any signal from the document.
        follow();
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRectF canvas = m_canvasRect();
        const double zoom = m_document.zoom();
        // The reverse of the mapping in paintOver: 100 points right of the canvas's edge at zoom 2
        // is 50 in canvas units.
        const QString text = m_safeArea.toolTip((QPointF(help->pos()) - canvas.topLeft()) / zoom);
        if (text.isEmpty()) {
            QToolTip::hideText();
            return false;
        }
        QToolTip::showText(help->globalPos(), text, &m_view);
        return true;
    }
    default:
        break;
    }
    return false;
}
