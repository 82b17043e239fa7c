#include "Editor/Widgets/Canvas/LiveCanvasWindow.h"

#include "Backgrounds/PictureFill.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/GL/GLPresentWindow.h"

#include <QChildEvent>
#include <QEvent>
#include <QTimer>
#include <QWidget>

std::unique_ptr<LiveCanvasWindow> LiveCanvasWindow::make(GLMeshRenderer& renderer, QWidget& view,
                                                         std::function<QRectF()> canvasRect) {
    // Held from now on: the window presents from the renderer's thread, in the context made for it.
    if (!renderer.contextThread() || !GLPresentWindow::canPresent(renderer.device().api)) {
        return nullptr;
    }
    return std::unique_ptr<LiveCanvasWindow>(new LiveCanvasWindow(renderer, view, std::move(canvasRect)));
}

LiveCanvasWindow::LiveCanvasWindow(GLMeshRenderer& renderer, QWidget& view,
                                   std::function<QRectF()> canvasRect)
    : m_renderer(renderer), m_view(view), m_canvasRect(std::move(canvasRect)) {
    m_window = new GLPresentWindow;
    m_container = QWidget::createWindowContainer(m_window, &view);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->hide();
    m_window->onNeedsFrame = [this] {
        if (onNeedsFrame) {
            onNeedsFrame();
        }
    };
    m_window->runOnGLThread = [thread = renderer.contextThread()](const std::function<void()>& job) {
        thread->run(job);
    };
    watchPanels();
}

LiveCanvasWindow::~LiveCanvasWindow() {
    m_window->onNeedsFrame = nullptr;
    // The window's GL objects go on the GL thread; the frames' queue has finished by now.
    GLPresentWindow* window = m_window;
    m_renderer.contextThread()->run([window] { window->releaseGL(); });
    delete m_container;
}

LiveFrameRenderer::PresentFunction LiveCanvasWindow::presenter() const {
    return [window = m_window, presented = m_presented](const MeshTexture& texture) {
        if (!window->present(texture)) {
            return false;
        }
        ++*presented;
        return true;
    };
}

void LiveCanvasWindow::setActive(bool active, QSize framePixelSize) {
    m_active = active;
    m_framePixelSize = framePixelSize;
}

void LiveCanvasWindow::viewPainted() {
    if (m_paintingOverlay) {
        return;
    }
    if (m_active) {
        scheduleOverlay();
    } else if (isShown()) {
        // After this paint the view shows its own background again beneath the window.
        QTimer::singleShot(0, this, [this] {
            if (!m_active) {
                hide();
            }
        });
    }
}

bool LiveCanvasWindow::isShown() const {
    return m_container->isVisible();
}

void LiveCanvasWindow::watchPanels() {
    // Panels floating over the canvas are the view's siblings (and the view's own children).
    for (QWidget* parent : {m_view.parentWidget(), &m_view}) {
        if (parent == nullptr) {
            continue;
        }
        parent->installEventFilter(this);
        for (QObject* child : parent->children()) {
            if (child != &m_view && child != m_container && child->isWidgetType()) {
                child->installEventFilter(this);
            }
        }
    }
}

bool LiveCanvasWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool isParent = watched == m_view.parentWidget() || watched == &m_view;
    if (isParent) {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != &m_view && child != m_container && child->isWidgetType()) {
                child->installEventFilter(this);
            }
        }
        return false;
    }
    // Windows of their own (pop-ups) lie over the live window anyway.
    if (!m_active || m_paintingOverlay || static_cast<QWidget*>(watched)->isWindow()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Paint: {
        // Only a panel over the canvas is in the picture.
        auto* panel = static_cast<QWidget*>(watched);
        const QPoint offset =
            panel->mapTo(m_view.window(), QPoint()) - m_view.mapTo(m_view.window(), QPoint());
        if (QRect(offset, panel->size()).intersects(m_canvasRect().toAlignedRect())) {
            scheduleOverlay();
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        scheduleOverlay();
        break;
    default:
        break;
    }
    return false;
}

void LiveCanvasWindow::scheduleOverlay() {
    if (m_overlayPending) {
        return;
    }
    m_overlayPending = true;
    QTimer::singleShot(0, this, [this] {
        m_overlayPending = false;
        makeOverlay();
    });
}

void LiveCanvasWindow::makeOverlay() {
    const QRectF canvas = m_canvasRect();
    const QRect area = canvas.toAlignedRect() & m_view.rect();
    if (!m_active || !m_view.isVisible() || area.isEmpty() || canvas.isEmpty()) {
        hide();
        return;
    }
    const qreal ratio = m_view.devicePixelRatioF();
    QImage overlay((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    overlay.setDevicePixelRatio(ratio);
    overlay.fill(Qt::transparent);
    // Everything in that part of the window, from the view's parent up, the view leaving its hole.
    QWidget& host = m_view.parentWidget() ? *m_view.parentWidget() : m_view;
    const QRect source(m_view.mapTo(&host, area.topLeft()), area.size());
    m_paintingOverlay = true;
    host.render(&overlay, QPoint(), QRegion(source), QWidget::DrawChildren);
    m_paintingOverlay = false;

    // The frame covers the canvas as the painted background does, proportions kept.
    const QRectF fill = aspectFillRect(QSizeF(m_framePixelSize), canvas);
    m_window->setSourceRect(QRectF((area.left() - fill.left()) / fill.width(),
                                   (area.top() - fill.top()) / fill.height(), area.width() / fill.width(),
                                   area.height() / fill.height()));
    m_window->setOverlay(overlay);
    m_container->setGeometry(area);
    if (m_container->isHidden()) {
        // Being exposed asks for the frame.
        m_container->show();
    } else if (onNeedsFrame) {
        onNeedsFrame();
    }
}

void LiveCanvasWindow::hide() {
    if (m_container->isHidden()) {
        return;
    }
    m_container->hide();
    // The picture in front is made again when the window next comes; until then neither its
    // copy here nor its texture is of use, nor the driver's buffers of the window.
    m_window->setOverlay(QImage());
    GLPresentWindow* window = m_window;
    m_renderer.contextThread()->run([window] { window->rest(); });
}
