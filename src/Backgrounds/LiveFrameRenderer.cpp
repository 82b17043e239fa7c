/*
 * Rendering, presenting again and releasing each run as a closure on a one-thread pool, so they
 * happen in the order asked for and use the session, targets and budget without a lock. A frame
 * takes its size from the budget, renders into the target at `next`, is presented or read back,
 * reports its cost to the budget and answers through the application's event loop. Only the
 * timings are read from outside the queue, so only they have a lock.
 */
#include "Backgrounds/LiveFrameRenderer.h"

#include "Backgrounds/LiveFrameBudget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>
#include <algorithm>
#include <mutex>

struct LiveFrameRenderer::Shared {
    explicit Shared(GLMeshRenderer& r) : renderer(r), session(r) {
        // One full-frame pass less per frame.
        session.setLastPassIntoTarget(true);
    }
    GLMeshRenderer& renderer;
    GLMeshRenderer::LiveSession session;
    MeshTextureRef targets[2];
    int next = 0;
    // The same texture as one of the targets, never the one at `next`, so rendering does not
    // overwrite the frame on show.
    MeshTextureRef last;
    LiveFrameBudget budget;
    mutable std::mutex timingsLock;
    Timings timings;
    QThreadPool queue;
};

LiveFrameRenderer::LiveFrameRenderer(GLMeshRenderer& renderer)
    : m_shared(std::make_shared<Shared>(renderer)) {
    m_shared->queue.setMaxThreadCount(1);
    m_shared->queue.setObjectName(QStringLiteral("vistrola.live-background"));
}

LiveFrameRenderer::~LiveFrameRenderer() {
    // Answers already posted to the event loop arrive after this, so `done` must cope with its
    // owner being gone.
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
        // If a full 1600 x 1000 frame first measured 48 ms and showing took under 4 ms, the scale
        // is sqrt(12 / 48) = 0.5 and a quick frame is 800 x 500.
        const QSize size = shared->budget.frameSize(request.size, request.quick);
        if (!target || target->width != size.width() || target->height != size.height()) {
            target = shared->renderer.makeTargetTexture(size.width(), size.height());
        }
        QElapsedTimer clock;
        clock.start();
        Frame frame;
        // Rendering goes with the frame's size; showing it (presenting or reading back) does not.
        double renderMilliseconds = 0;
        std::vector<std::string> passes;
        // Splits the time: with 9 ms on the clock here and 14 ms after the read-back, 5 ms count
        // as showing. The values set here are read once the session's render returns, so it must
        // have run by then.
        const auto presenting = [&] {
            renderMilliseconds = double(clock.nsecsElapsed()) / 1e6;
            passes = shared->session.lastFramePasses();
            if (present) {
                frame.presented = present(*target);
            }
        };
        if (target && shared->session.render(request.preset.document, target, presenting)) {
            frame.texture = target;
            shared->last = target;
            if (readBack) {
                frame.picture = shared->renderer.readImage(target);
            }
            // Flips only after a success: a failed frame leaves `last` alone and the next one uses
            // the same target.
            shared->next = 1 - shared->next;
            const double showMilliseconds = double(clock.nsecsElapsed()) / 1e6 - renderMilliseconds;
            // A frame with this pass still updates the cost per pass, but the budget keeps the
            // number of passes it expected.
            const bool surfaceRendered = std::find(passes.begin(), passes.end(), "surface") != passes.end();
            shared->budget.frameRendered(size, renderMilliseconds, showMilliseconds, int(passes.size()),
                                         surfaceRendered);
            const std::lock_guard lock(shared->timingsLock);
            Timings& timings = shared->timings;
            ++timings.frames;
            timings.renderMilliseconds += renderMilliseconds;
            timings.presentMilliseconds += showMilliseconds;
            timings.lastFrameSize = size;
            // Guards the division, which truncates: 1131 of 1600 pixels counts under 70.
            if (request.size.width() > 0) {
                ++timings.framesByWidthPercent[size.width() * 100 / request.size.width()];
            }
        }
        // Failed frames answer too, with no texture; the scheduler starts no other frame until it
        // hears back.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, frame] { done(frame); }, Qt::QueuedConnection);
    });
}

LiveFrameRenderer::Timings LiveFrameRenderer::timings() const {
    const std::lock_guard lock(m_shared->timingsLock);
    return m_shared->timings;
}

void LiveFrameRenderer::presentLast(PresentFunction present) {
    std::shared_ptr<Shared> shared = m_shared;
    shared->queue.start([shared, present = std::move(present)] {
        if (const MeshTextureRef last = shared->last) {
            // The captures are references, so run must not return before the presenting is done.
            shared->renderer.contextThread()->run([&] { present(*last); });
        }
    });
}

void LiveFrameRenderer::release(std::function<void()> after, bool withFrames) {
    std::shared_ptr<Shared> shared = m_shared;
    shared->queue.start([shared, after = std::move(after), withFrames] {
        shared->session.releaseResources();
        // The next frame makes its target anew; the last one stays to be presented again unless
        // it goes too.
        for (MeshTextureRef& target : shared->targets) {
            if (withFrames || target != shared->last) {
                target.reset();
            }
        }
        if (withFrames) {
            shared->last.reset();
        }
        if (after) {
            after();
        }
    });
}
