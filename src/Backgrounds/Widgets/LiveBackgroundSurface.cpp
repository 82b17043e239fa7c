/*
 * Carries a preset from request() to the screen: the scheduler decides when render() runs,
 * LiveFrameRenderer makes the frame, and its callback stores the result and reports success or
 * failure back to the scheduler. With a present window the frame is drawn there on the GL thread;
 * without one it comes back as an image that paintEvent draws. The last frame is kept in both
 * cases for redraws and grabs. Teardown has a fixed order, because queued jobs hold a plain
 * pointer to the window.
 */
#include "Backgrounds/Widgets/LiveBackgroundSurface.h"

#include "Backgrounds/LiveFrameRenderer.h"
#include "Backgrounds/PictureFill.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/GL/GLPresentWindow.h"

#include <QPainter>
#include <QPointer>

LiveBackgroundSurface::LiveBackgroundSurface(GLMeshRenderer& renderer, const ViewTimerFactory& timers,
                                             QWidget* parent)
    : QWidget(parent), m_frames(std::make_unique<LiveFrameRenderer>(renderer)),
      m_scheduler(
          [this](const LiveSurfaceScheduler::Request& r, std::function<void(bool)> done) { render(r, done); },
          [this] { release(); }, timers) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (GLPresentWindow::canPresent(renderer.device().api)) {
        m_window = new GLPresentWindow;
        // The container takes ownership of the window, so the window is destroyed with this
        // widget's children, after the destructor body has run.
        m_container = QWidget::createWindowContainer(m_window, this);
        m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_container->setGeometry(rect());
        m_window->onNeedsFrame = [this] { presentAgain(); };
        // The callback holds the thread object itself and not the surface, so it does not depend
        // on the surface's members.
        m_window->runOnGLThread = [thread = renderer.contextThread()](const std::function<void()>& job) {
            thread->run(job);
        };
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

LiveBackgroundSurface::~LiveBackgroundSurface() {
    // Stopped first, so that the scheduler starts no further frames while the parts they use are
    // taken down.
    m_scheduler.stop();
    if (m_window) {
        // The window outlives this object's members, and a late expose would otherwise call
        // presentAgain() on a surface that is half destroyed.
        m_window->onNeedsFrame = nullptr;
        // The window's GL objects go on the GL thread, after the queue's last frame.
        std::shared_ptr<GLContextThread> thread = m_frames->renderer().contextThread();
        GLPresentWindow* window = m_window;
        m_frames->release([thread, window] { thread->run([window] { window->releaseGL(); }); });
    }
    // Waits for the queue's last jobs (a frame being presented, a release) before the window goes.
    m_frames.reset();
}

void LiveBackgroundSurface::attachPreview(BackgroundAdjustmentPreview* preview) {
    m_scheduler.attachPreview(preview);
}

void LiveBackgroundSurface::request(const BackgroundPreset& preset, QSize pixelSize) {
    m_scheduler.request(preset, pixelSize);
}

void LiveBackgroundSurface::setFailureAction(std::function<void()> action) {
    m_scheduler.onFailure = std::move(action);
}

void LiveBackgroundSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The container is in no layout, so it has to be resized by hand.
    if (m_container) {
        m_container->setGeometry(rect());
    }
}

void LiveBackgroundSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_scheduler.setVisible(true);
}

void LiveBackgroundSurface::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_scheduler.setVisible(false);
}

void LiveBackgroundSurface::render(const LiveSurfaceScheduler::Request& request,
                                   std::function<void(bool)> done) {
    // The frame's callback can arrive after the widget has been destroyed; the guarded pointer
    // turns the storing of the frame into a no-op then.
    QPointer<LiveBackgroundSurface> self(this);
    LiveFrameRenderer::PresentFunction present;
    if (m_window) {
        // The widget waits for the queue before its window goes, so the window outlives this job.
        present = [window = m_window, painted = m_framesPainted](const MeshTexture& texture) {
            if (!window->present(texture)) {
                return false;
            }
            ++*painted;
            return true;
        };
    }
    m_frames->render(
        request, !m_window,
        [self, done](const LiveFrameRenderer::Frame& frame) {
            const bool presented = frame.texture != nullptr;
            if (self && presented) {
                // Shared ownership keeps the texture alive for presentAgain() and
                // grabFramebuffer() until the next good frame replaces it; a failed frame leaves
                // the old one in place.
                self->m_front = frame.texture;
                self->m_frontImage = frame.picture;
                ++self->m_framesPresented;
                if (!self->m_window) {
                    self->update();
                }
            }
            done(presented);
        },
        std::move(present));
}

void LiveBackgroundSurface::release() {
    // The shown frame stays: the surface may have to draw it again at any time.
    std::shared_ptr<std::atomic<int>> releases = m_releases;
    m_frames->release([releases] { ++*releases; });
}

void LiveBackgroundSurface::presentAgain() {
    // A newly exposed window shows nothing until drawn: the last frame goes in again at once.
    if (const std::shared_ptr<MeshTexture> front = m_front) {
        // The job borrows local variables by reference, so this relies on run() returning only
        // once the job is done. The local copy of the pointer keeps the texture alive meanwhile.
        m_frames->renderer().contextThread()->run([&] {
            if (m_window->present(*front)) {
                ++*m_framesPainted;
            }
        });
    }
}

QImage LiveBackgroundSurface::grabFramebuffer() {
    if (!m_window) {
        // This goes through paintEvent, so a grab also raises the painted count once a frame has
        // arrived.
        return grab().toImage();
    }
    QImage picture;
    if (const std::shared_ptr<MeshTexture> front = m_front) {
        m_frames->renderer().contextThread()->run([&] { picture = m_window->grab(*front); });
    }
    return picture;
}

void LiveBackgroundSurface::paintEvent(QPaintEvent*) {
    if (m_window) {
        return;
    }
    QPainter painter(this);
    if (m_frontImage.isNull()) {
        // WA_OpaquePaintEvent tells Qt not to clear the background, so the whole rect must be
        // filled even before the first frame.
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPictureFilling(painter, m_frontImage, QRectF(rect()));
    ++*m_framesPainted;
}
