#include "Backgrounds/LiveFrameRenderer.h"

#include "Backgrounds/LiveFrameBudget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

struct LiveFrameRenderer::Shared {
    explicit Shared(GLMeshRenderer& r) : renderer(r), session(r) {}
    GLMeshRenderer& renderer;
    GLMeshRenderer::LiveSession session;
    MeshTextureRef targets[2];
    int next = 0;
    LiveFrameBudget budget;
    QThreadPool queue;
};

LiveFrameRenderer::LiveFrameRenderer(GLMeshRenderer& renderer)
    : m_shared(std::make_shared<Shared>(renderer)) {
    m_shared->queue.setMaxThreadCount(1);
    m_shared->queue.setObjectName(QStringLiteral("vistrola.live-background"));
}

LiveFrameRenderer::~LiveFrameRenderer() {
    m_shared->queue.waitForDone();
}

GLMeshRenderer& LiveFrameRenderer::renderer() const {
    return m_shared->renderer;
}

void LiveFrameRenderer::render(const LiveSurfaceScheduler::Request& request, bool readBack,
                               std::function<void(Frame)> done, PresentFunction present) {
    std::shared_ptr<Shared> shared = m_shared;
    shared->queue.start([shared, request, readBack, done = std::move(done), present = std::move(present)] {
        MeshTextureRef& target = shared->targets[shared->next];
        const QSize size = shared->budget.frameSize(request.size, request.quick);
        if (!target || target->width != size.width() || target->height != size.height()) {
            target = shared->renderer.makeTargetTexture(size.width(), size.height());
        }
        QElapsedTimer clock;
        clock.start();
        Frame frame;
        // The budget is for rendering; showing the frame costs the same at any frame size.
        double renderMilliseconds = 0;
        const auto presenting = [&] {
            renderMilliseconds = double(clock.nsecsElapsed()) / 1e6;
            if (present) {
                frame.presented = present(*target);
            }
        };
        if (target && shared->session.render(request.preset.document, target, presenting)) {
            shared->budget.frameRendered(size, renderMilliseconds);
            frame.texture = target;
            if (readBack) {
                frame.picture = shared->renderer.readImage(target);
            }
            shared->next = 1 - shared->next;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, frame] { done(frame); }, Qt::QueuedConnection);
    });
}

void LiveFrameRenderer::release(std::function<void()> after) {
    std::shared_ptr<Shared> shared = m_shared;
    shared->queue.start([shared, after = std::move(after)] {
        shared->session.releaseResources();
        if (after) {
            after();
        }
    });
}
