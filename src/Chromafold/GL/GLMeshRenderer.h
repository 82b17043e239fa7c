#pragma once

#include "Chromafold/GL/GLContextThread.h"
#include "Chromafold/GL/MeshPasses.h"
#include "Chromafold/GL/MeshTexture.h"
#include "Chromafold/GL/TexturePool.h"
#include "Chromafold/GpuMeshRenderer.h"
#include "Chromafold/MeshFrame.h"

#include <QImage>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DelayedTaskQueue;

// The GPU back end of the gradient renderer, on OpenGL 3.3. It draws a document's surface
// (backdrop, then the tessellated lattice) into a 16-bit texture, runs one full-screen pass per effect, packs
// the result into 8 bits and reads it back: the same passes and maths as the CPU renderer, in 32-bit floats.
//
// One renderer exists per process, made on first use; it is absent where no OpenGL context can be
// made, and MeshRenderer::renderImage then renders on the CPU. A context costs tens of MiB (a
// software driver's compiler) and a thread per core, so while only one-shot renders use the
// renderer its context is a surfaceless EGL one, let go (with the driver's screen and threads)
// once it has been unused for idleReleaseDelay() and made anew for the next render. Once its
// thread is handed out (live sessions, on-screen windows) the context is the window system's,
// which on-screen widgets share, and stays. Every call
// is synchronous: its GL work runs on the renderer's GL thread (see GLContextThread) while the caller waits,
// so any thread may call, and several at once. A render that cannot run one of its passes gives nothing,
// never a picture with stale contents, and the caller falls back to the CPU.
class GLMeshRenderer final : public GpuMeshRenderer {
public:
    class LiveSession;

    // The process-wide renderer, or nullptr for the whole run when no context can be made.
    static GLMeshRenderer* shared();
    // Whether shared() has been answered already, so that calling it now never waits for OpenGL to
    // start.
    static bool isSharedMade();
    // Makes MeshRenderer::renderImage try the shared renderer for the renders it would choose. The
    // program calls it once at start-up; warming the renderer up is a call of shared() off the
    // main thread.
    static void install();
    // Whether a one-shot render of the document at this size goes to the shared renderer. Answered
    // without starting OpenGL: before the renderer exists it assumes a software driver that would
    // have to start, the common case where no one made a context yet (a hardware GPU is found once
    // something starts it).
    static bool choosesGpu(const MeshDocument& document, std::int64_t width, std::int64_t height);

    // The document as an 8-bit sRGB image (RGBX8888); a null image on failure, for a size below 1,
    // above the largest texture or above the CPU renderer's pixel cap, and for a document outside
    // the model.
    QImage renderImage(const MeshDocument& document, std::int64_t width, std::int64_t height) override;
    // True on a hardware GPU; on a software driver only where it beats the CPU path, its start
    // counted when no context is running (see RenderPathChoice.h). The live session stays on
    // OpenGL whatever the driver.
    bool rendersFasterThanCpu(const MeshDocument& document, std::int64_t width,
                              std::int64_t height) const override;
    // The same render read back as floats (16-bit channels over 65535); nothing on failure.
    std::optional<MeshFrame> render(const MeshDocument& document, std::int64_t width, std::int64_t height);

    // The bytes of the idle textures of the pool; the pool empties itself 2 s after the last render.
    std::int64_t pooledBytes() const;
    // Empties the pool at once (memory pressure). Pipelines stay compiled.
    void purgeTexturePool();

    // The context the renderer runs on (the last one made).
    GLContextThread::Description device() const;
    // Its thread, for other GPU work in the same context (the glass shader, on-screen windows).
    // The context is then kept for the life of the process; nullptr when it cannot be made again.
    std::shared_ptr<GLContextThread> contextThread();
    int maxTextureSize() const { return m_maxTextureSize; }

    // How long one-shot renders leave the context unused before it goes.
    std::chrono::milliseconds idleReleaseDelay() const;
    void setIdleReleaseDelay(std::chrono::milliseconds delay);
    // Whether a context is running now.
    bool hasContext() const;

    // A texture the live session can render into and an on-screen surface can show: 8-bit, not
    // pooled, deleted on the GL thread when the last reference goes. Nothing on failure.
    MeshTextureRef makeTargetTexture(int width, int height);
    // The pixels of a texture as an 8-bit image (alpha ignored); a null image on failure.
    QImage readImage(const MeshTextureRef& texture);

    ~GLMeshRenderer() override;

private:
    friend class LiveSession;
    GLMeshRenderer();
    bool start();
    bool setUpOnGLThread();
    // The running context's thread, started again when it was let go, counted busy until rest();
    // nullptr when no context can be made.
    std::shared_ptr<GLContextThread> wake();
    void rest();
    // Keeps the context for good (something outside the renderer holds its thread or its objects),
    // made through the window system where it has OpenGL.
    std::shared_ptr<GLContextThread> pin();
    // With m_lifeLock held: a new context of that kind, the old one's programs forgotten.
    void startThread(GLContextThread::Api api);
    // Lets the context go when it is still unused since the last rest.
    void releaseWhenIdle();

    // Everything below runs on the GL thread.

    // Cached programs, keyed "<fragment>/<pixel format number>/<defines>" and "mesh/<fragment>". A
    // program that fails to compile is not cached, so the next call tries again.
    unsigned int pipeline(std::string_view fragment, MeshPixelFormat format, std::string_view defines = {});
    unsigned int latticePipeline(bool oklab, std::string_view defines);
    unsigned int compileProgram(const std::string& key, std::string_view vertex, std::string_view fragment,
                                std::string_view defines = {});

    MeshTextureRef acquireTexture(int width, int height, MeshPixelFormat format);
    void releaseTexture(MeshTextureRef texture);
    MeshTextureRef makeTexture(int width, int height, MeshPixelFormat format);

    // How a chain ends. Folded, each one-pixel pass runs at the end of the pass before it (same
    // picture, one texture round trip less); with a target, the last effect pass writes into it.
    struct ChainOutput {
        bool foldOnePixelPasses = false;
        MeshTextureRef target;
    };
    // Encodes the surface (unless a start texture is given, which is then read but never written)
    // and every effect pass, ping-ponging between at most two working textures. Textures come from
    // the reuse list by position when they fit, else from the pool; each taken one is appended to
    // taken. Returns the texture holding the result (the output's target when an effect pass ran),
    // or nothing when a pass cannot run.
    MeshTextureRef encodeEffectChain(const MeshDocument& document, int width, int height,
                                     std::vector<MeshTextureRef>& taken,
                                     const std::vector<MeshTextureRef>& reuse, const MeshTextureRef& start,
                                     const ChainOutput& output);
    bool encodeSurface(const MeshDocument& document, const MeshTexture& target);
    // One full-screen pass into the target, with the block of its folded steps when it has any;
    // false when it cannot run.
    bool drawPass(unsigned int program, std::string_view name, const ParameterBlock& parameters,
                  const MeshTexture* source, const MeshTexture& target, const ParameterBlock& tail = {});
    bool bindTarget(const MeshTexture& target);
    // The framebuffer lets go of the last target, which it would otherwise keep alive after the
    // texture is deleted.
    void detachTarget();
    // The driver holds the target and the sources of the last draw until another draw replaces
    // them, so a texture deleted after it keeps its memory: a one-pixel draw into a texture of the
    // renderer's own lets them go.
    void letGoOfLastDraw();
    // Any thread: letGoOfLastDraw on the running context's thread, after the jobs posted there.
    void postLetGoOfLastDraw();
    bool readPixels(const MeshTexture& texture, unsigned int type, void* pixels);
    // The 8-bit output read back, after packing the result into it unless it is the output.
    QImage packAndRead(const MeshTextureRef& result, const MeshTextureRef& output);

    mutable std::mutex m_lifeLock; // guards m_thread, m_busy, m_pinned, m_lastUse, m_idleDelay
    std::shared_ptr<GLContextThread> m_thread;
    int m_busy = 0;
    std::condition_variable m_rested; // m_busy fell
    bool m_pinned = false;
    bool m_surfaceless = false; // m_thread's context is EGL surfaceless
    std::chrono::steady_clock::time_point m_lastUse;
    std::chrono::milliseconds m_idleDelay{5000};
    GLContextThread::Description m_description;
    std::shared_ptr<DelayedTaskQueue> m_purgeQueue;
    std::shared_ptr<TexturePool> m_texturePool;
    std::mutex m_postLock; // guards m_postThread; never taken before m_lifeLock
    std::weak_ptr<GLContextThread> m_postThread;
    unsigned int m_restTarget = 0;
    unsigned int m_fullscreenVertex = 0;
    unsigned int m_framebuffer = 0;
    unsigned int m_emptyVertexArray = 0;
    unsigned int m_meshVertexArray = 0;
    unsigned int m_uniformBuffer = 0;
    unsigned int m_tailUniformBuffer = 0;
    unsigned int m_linearClamp = 0;
    int m_maxTextureSize = 0;
    bool m_softwareDriver = false;
    // The fragment names of the passes encoded while set; the live session reports them.
    std::vector<std::string>* m_passLog = nullptr;

    std::mutex m_lock; // guards m_pipelines
    std::map<std::string, unsigned int, std::less<>> m_pipelines;
};

// Renders a stream of documents into a target texture, fast enough to follow a slider: it keeps
// the surface and the result of the longest run of leading effects that did not change since the
// last frame, and renders only the effects after that run, then packs into the target. Not safe
// for concurrent use: one serial caller at a time. Its textures never go back to the pool; they
// are freed when the session drops them.
class GLMeshRenderer::LiveSession {
public:
    explicit LiveSession(GLMeshRenderer& renderer);
    ~LiveSession();
    LiveSession(const LiveSession&) = delete;
    LiveSession& operator=(const LiveSession&) = delete;

    // Renders one frame at the target's size into the target (any format) and waits until the GPU
    // has finished it; then presenting, when given, runs on the GL thread. False when a step fails:
    // nothing is presented and the session forgets all it had cached.
    bool render(const MeshDocument& document, const MeshTextureRef& target,
                const std::function<void()>& presenting = {});
    // Drops every cached texture and document; the next frame renders everything again.
    void releaseResources();
    // With true, the last effect pass of a frame writes straight into the target instead of into a
    // working texture that the pack pass then copies: the same picture, one full-frame pass less.
    // The pack pass then runs only for a frame whose effects are all cached.
    void setLastPassIntoTarget(bool value) { m_lastPassIntoTarget = value; }

    // The fragment entries the last frame encoded, in order (the surface pass as "surface").
    std::vector<std::string> lastFramePasses() const;

private:
    bool renderOnGLThread(const MeshDocument& document, const MeshTextureRef& target);
    void forget();

    GLMeshRenderer& m_renderer;
    // Held for the session's life: its textures live in this context.
    std::shared_ptr<GLContextThread> m_thread;
    std::vector<MeshTextureRef> m_textures;
    std::optional<MeshDocument> m_surfaceDocument;
    MeshTextureRef m_surfaceTexture;
    std::vector<MeshTextureRef> m_prefixTextures;
    std::optional<MeshDocument> m_previous;
    std::optional<MeshDocument> m_prefix;
    MeshTextureRef m_prefixTexture;
    std::vector<std::string> m_lastFramePasses;
    bool m_lastPassIntoTarget = false;
};
