#pragma once

#include "Backgrounds/LiveSurfaceScheduler.h"
#include "Chromafold/GL/GLMeshRenderer.h"

#include <QImage>
#include <functional>
#include <map>
#include <memory>

// Renders live background frames through the GPU renderer's live session on a serial queue of its
// own ("vistrola.live-background"), into one of two textures so that the last finished one can be
// shown meanwhile. Quick frames render smaller when full-size ones cannot keep up (LiveFrameBudget).
// Answers come back on the main thread; the queue outlives its owner until its work is done.
class LiveFrameRenderer {
public:
    struct Frame {
        // Nothing when the frame failed.
        MeshTextureRef texture;
        // Read back when asked for.
        QImage picture;
        // The presenting function put it on screen.
        bool presented = false;
    };
    // Runs on the GL thread once a frame is finished, with its texture; true when it reached the
    // screen.
    using PresentFunction = std::function<bool(const MeshTexture&)>;

    // What the frames cost so far, for benchmarks: the session's rendering and the presenting.
    struct Timings {
        int frames = 0;
        double renderMilliseconds = 0;
        double presentMilliseconds = 0;
        QSize lastFrameSize;
        // Frames by their width as a whole percentage of the width asked for: 100 is a full frame,
        // less a quick one rendered smaller.
        std::map<int, int> framesByWidthPercent;
    };

    explicit LiveFrameRenderer(GLMeshRenderer& renderer);
    // Waits for the queue, so that the session's resources go in order.
    ~LiveFrameRenderer();
    LiveFrameRenderer(const LiveFrameRenderer&) = delete;
    LiveFrameRenderer& operator=(const LiveFrameRenderer&) = delete;

    GLMeshRenderer& renderer() const;
    // Renders the request, presents it through `present` when given, and runs `done` on the main
    // thread with the frame.
    void render(const LiveSurfaceScheduler::Request& request, bool readBack, std::function<void(Frame)> done,
                PresentFunction present = {});
    // Presents the last finished frame again through `present`, after the frames asked for before.
    void presentLast(PresentFunction present);
    Timings timings() const;
    // Drops the session's cached textures and the frame target not last finished on the queue,
    // then runs `after` there. With `withFrames` the last finished frame goes too (nothing can be
    // presented again until the next one).
    void release(std::function<void()> after = {}, bool withFrames = false);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
