/*
 * Renders mesh documents with OpenGL: a tessellated lattice is drawn over a backdrop, the effects
 * follow as fullscreen passes, and the pixels are read back as an 8-bit image or a float frame. A
 * render calls wake(), runs its passes as one job on the GL thread and calls rest(); once the idle
 * delay has gone by the context is released, and the next render makes a new one, unless pin() has
 * asked for it to stay. m_lifeLock guards the thread, its busy count and the pin, m_lock the
 * program cache, and m_postLock a weak handle to the thread. Functions that call GL directly must
 * run on the GL thread with its context current.
 */
#include "Chromafold/GL/GLMeshRenderer.h"

#include "Chromafold/GL/DelayedTaskQueue.h"
#include "Chromafold/GL/DriverPages.h"
#include "Chromafold/GL/GLFunctions.h"
#include "Chromafold/GL/GLLog.h"
#include "Chromafold/GL/GLPassTimer.h"
#include "Chromafold/GL/GLShaderCompile.h"
#include "Chromafold/GL/GLTexture.h"
#include "Chromafold/GL/MeshShaderSource.h"
#include "Chromafold/GL/RenderPathChoice.h"
#include "Chromafold/LatticeTessellation.h"
#include "Platform/FreedMemoryReturn.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Tests for errors since the last check, so an error left by earlier work would be logged under
// the wrong place. The render jobs therefore call clearGLErrors before their first step.
bool noErrors(const char* where) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return true;
    }
    clearGLErrors();
    qCInfo(chromafoldGL) << "GL error" << Qt::hex << error << "in" << where;
    return false;
}

// The entry is a string_view without a promised terminator, so the label is built from its pointer
// and length.
GLuint compileShader(GLenum stage, std::string_view entry, std::string_view defines = {}) {
    const std::string text = meshShaderProgramText(entry, defines);
    return compileGLShader(stage, text.c_str(), QByteArray(entry.data(), qsizetype(entry.size())));
}

// True once shared() has tried to make the renderer. It lets isSharedMade() answer without calling
// shared(), which would start a GL thread as a side effect.
std::atomic<bool> sharedMade{false};

// Makes a pass that writes the 8-bit picture round its colour as a 16-bit texel would first, so it
// gives the same picture as the 16-bit textures the live session keeps and packs.
constexpr std::string_view throughSixteenBits = "#define THROUGH_16 1\n";

} // namespace

GLMeshRenderer* GLMeshRenderer::shared() {
    // Made once and kept until the process ends; its GL thread stops with the application object.
    static GLMeshRenderer* const instance = [] {
        auto* renderer = new GLMeshRenderer;
        if (!renderer->start()) {
            delete renderer;
            renderer = nullptr;
        }
        // Set after a failed start too. choosesGpu() then goes on to shared(), gets the stored
        // nullptr and answers false, without a second attempt at a context.
        sharedMade.store(true, std::memory_order_release);
        return renderer;
    }();
    return instance;
}

bool GLMeshRenderer::isSharedMade() {
    return sharedMade.load(std::memory_order_acquire);
}

// Hands over functions, not the renderer itself, so installing makes no context; that waits until
// the provider is called.
void GLMeshRenderer::install() {
    setGpuMeshRendererProvider([]() -> GpuMeshRenderer* { return GLMeshRenderer::shared(); });
    setGpuPathChoice(&GLMeshRenderer::choosesGpu);
}

// Asking for the path must not itself load a driver. Until the shared renderer has been tried, the
// answer is the estimate for a software driver that is not loaded; afterwards it depends on the
// renderer's real driver, and is false when there is no renderer.
bool GLMeshRenderer::choosesGpu(const MeshDocument& document, std::int64_t width, std::int64_t height) {
    if (!isSharedMade()) {
        return softwareGLRendersFaster(document, width, height, SoftwareDriverState::notLoaded);
    }
    const GLMeshRenderer* renderer = shared();
    return renderer != nullptr && renderer->rendersFasterThanCpu(document, width, height);
}

GLMeshRenderer::GLMeshRenderer() = default;

GLMeshRenderer::~GLMeshRenderer() {
    const std::lock_guard life(m_lifeLock);
    if (m_thread) {
        m_thread->stop();
    }
}

// The purge queue must exist before the first rest(), which schedules on it, and the description
// must be filled in before the driver can be classed as software or not. False leaves no thread,
// and shared() then deletes the object.
bool GLMeshRenderer::start() {
    m_purgeQueue = std::make_shared<DelayedTaskQueue>();
    {
        const std::lock_guard life(m_lifeLock);
        startThread(GLContextThread::Api::eglSurfaceless);
        if (!m_thread) {
            return false;
        }
    }
    m_softwareDriver = isSoftwareGLRenderer(m_description.renderer);
    // The pool's callback holds the queue weakly: it does not keep the queue alive, and a task
    // scheduled after the queue has gone is dropped.
    const std::weak_ptr<DelayedTaskQueue> weakQueue = m_purgeQueue;
    m_texturePool = TexturePool::make(
        [this](int width, int height, MeshPixelFormat format) { return makeTexture(width, height, format); },
        [weakQueue](std::chrono::milliseconds delay, std::function<void()> task) {
            if (const auto queue = weakQueue.lock()) {
                queue->schedule(delay, std::move(task));
            }
        },
        [this] { postLetGoOfLastDraw(); });
    // qAddPostRoutine takes a plain function pointer, so the lambda cannot capture this and finds
    // the renderer through shared(). Without an application object there is no end to hook into,
    // and nothing is registered.
    if (QCoreApplication::instance() != nullptr) {
        qAddPostRoutine([] {
            if (GLMeshRenderer* renderer = GLMeshRenderer::shared()) {
                renderer->purgeTexturePool();
                std::shared_ptr<GLContextThread> thread;
                {
                    const std::lock_guard life(renderer->m_lifeLock);
                    thread = renderer->m_thread;
                }
                // Stopped without the lock: a render still running there takes it for its
                // textures, and the stop waits for that render to end.
                if (thread) {
                    thread->stop();
                }
            }
        });
    }
    return true;
}

// Called with m_lifeLock held. A request for the surfaceless API falls back to the automatic one
// when it fails, so m_thread is null only after the attempts for that request have failed.
void GLMeshRenderer::startThread(GLContextThread::Api api) {
    // Programs of a context that went are names of nothing now.
    {
        const std::lock_guard lock(m_lock);
        m_pipelines.clear();
    }
    m_thread = GLContextThread::start([this] { return setUpOnGLThread(); }, api);
    if (!m_thread && api == GLContextThread::Api::eglSurfaceless) {
        m_thread = GLContextThread::start([this] { return setUpOnGLThread(); });
    }
    {
        // postLetGoOfLastDraw() is handed to the texture pool as a callback, and pin() and
        // releaseWhenIdle() purge the pool while they hold m_lifeLock. A lock of its own lets the
        // callback find the thread without taking m_lifeLock a second time on the same thread.
        // After a failed start the handle is empty.
        const std::lock_guard post(m_postLock);
        m_postThread = m_thread;
    }
    if (m_thread) {
        // Replaced only after a successful start, so device() goes on describing the last context
        // while none is running.
        m_description = m_thread->description();
        m_surfaceless = m_description.api == QLatin1String("EGL surfaceless");
    }
}

GLContextThread::Description GLMeshRenderer::device() const {
    const std::lock_guard life(m_lifeLock);
    return m_description;
}

// Starts a context if there is none and counts the caller as a user. The count goes up only when a
// thread is returned, so each non-null result needs exactly one rest(), and a null result needs
// none.
std::shared_ptr<GLContextThread> GLMeshRenderer::wake() {
    const std::lock_guard life(m_lifeLock);
    if (!m_thread) {
        startThread(m_pinned ? GLContextThread::Api::automatic : GLContextThread::Api::eglSurfaceless);
        if (!m_thread) {
            return nullptr;
        }
    }
    ++m_busy;
    return m_thread;
}

// Ends one use and schedules a check for when the delay has passed; earlier checks are not
// cancelled. With a delay of 5 s, a render ending at 0 s and another at 3 s leave checks at about
// 5 s and 8 s: the first finds the last use only 2 s old and does nothing, the second releases the
// context.
void GLMeshRenderer::rest() {
    std::chrono::milliseconds delay;
    {
        const std::lock_guard life(m_lifeLock);
        --m_busy;
        m_lastUse = std::chrono::steady_clock::now();
        delay = m_idleDelay;
        // Wakes a pin() that waits for the busy count to reach 0 before it replaces the context.
        m_rested.notify_all();
        if (m_pinned) {
            return;
        }
    }
    m_purgeQueue->schedule(delay, [this] { releaseWhenIdle(); });
}

// Keeps the context from being released when idle, and moves from a surfaceless context to the
// window system's where there is one. May return nullptr when no context can be made. It waits for
// running renders, so it must not be called from a job that is counted as one of them.
std::shared_ptr<GLContextThread> GLMeshRenderer::pin() {
    std::shared_ptr<GLContextThread> ending;
    std::shared_ptr<GLContextThread> thread;
    {
        std::unique_lock life(m_lifeLock);
        // Set before the wait below, which gives up m_lifeLock while it sleeps: an idle check that
        // runs meanwhile sees the pin and leaves m_thread alone.
        m_pinned = true;
        if (m_thread && m_surfaceless && GLContextThread::windowSystemHasOpenGL()) {
            // On-screen widgets share only a context of the window system's. The renders running
            // on the surfaceless one finish there first; its pooled textures go with it.
            m_rested.wait(life, [this] { return m_busy == 0; });
            ending = std::move(m_thread);
            m_texturePool->purgeTexturePool();
        }
        if (!m_thread) {
            startThread(GLContextThread::Api::automatic);
        }
        thread = m_thread;
    }
    // Stopped after m_lifeLock is released, because stop() waits for the running job and a job
    // that makes a texture takes that lock in makeTexture().
    if (ending) {
        ending->stop();
    }
    return thread;
}

// Runs from the purge queue and decides afresh under the lock, since a render or a pin may have
// come after the check was scheduled. Moving m_thread out makes hasContext() false at once, so a
// render arriving during the stop starts a context of its own instead of using the one that is
// ending.
void GLMeshRenderer::releaseWhenIdle() {
    std::shared_ptr<GLContextThread> ending;
    {
        const std::lock_guard life(m_lifeLock);
        if (m_busy > 0 || m_pinned || !m_thread ||
            std::chrono::steady_clock::now() - m_lastUse < m_idleDelay) {
            return;
        }
        ending = std::move(m_thread);
        // The pooled textures go with the context, before a render could take one into the next.
        m_texturePool->purgeTexturePool();
    }
    {
        // The driver frees its textures and compiled code on its own threads, into heaps whose
        // tops the allocator would otherwise keep for the rest of the run.
        const FreedMemoryReturn returned;
        // Destroys the context on its thread, and with it the driver's threads.
        ending->stop();
        // Let go of inside this scope, so that this reference to the thread is gone before the
        // destructor of returned runs.
        ending.reset();
    }
    // The lock was free during the stop, so another render may have made a new context by now. The
    // driver's code is then in use and its pages stay.
    if (!hasContext()) {
        pageOutGLDriverCode();
    }
}

// A caller that takes the thread itself is not counted by wake() and rest(), so the context is
// pinned; otherwise an idle check could end it between two of the caller's jobs.
std::shared_ptr<GLContextThread> GLMeshRenderer::contextThread() {
    return pin();
}

std::chrono::milliseconds GLMeshRenderer::idleReleaseDelay() const {
    const std::lock_guard life(m_lifeLock);
    return m_idleDelay;
}

void GLMeshRenderer::setIdleReleaseDelay(std::chrono::milliseconds delay) {
    const std::lock_guard life(m_lifeLock);
    m_idleDelay = delay;
}

bool GLMeshRenderer::hasContext() const {
    const std::lock_guard life(m_lifeLock);
    return m_thread != nullptr;
}

// Makes the objects that last as long as the context, and runs again for each new one.
// startThread()'s caller holds m_lifeLock and waits for this function, so nothing here may take
// that lock. That is why the rest target comes from createGLTexture() and not from makeTexture(),
// which would wait forever. pipeline() takes m_lock, which startThread() has released by then.
bool GLMeshRenderer::setUpOnGLThread() {
    m_fullscreenVertex = compileShader(GL_VERTEX_SHADER, "fullscreenVertex");
    if (m_fullscreenVertex == 0) {
        return false;
    }
    // The size checks of the renders read this before they wake a context, so they use the limit
    // of the latest one.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    glGenFramebuffers(1, &m_framebuffer);
    // A core profile draws nothing without a vertex array bound. The fullscreen passes use this
    // one, which has no attributes; the lattice has its own.
    glGenVertexArrays(1, &m_emptyVertexArray);
    glGenVertexArrays(1, &m_meshVertexArray);
    glGenBuffers(1, &m_uniformBuffer);
    glGenBuffers(1, &m_tailUniformBuffer);
    m_restTarget = createGLTexture(GL_RGBA8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A sampler object overrides the filter settings of the texture bound with it, so textures
    // need none of their own. Clamping makes a read beyond the border return the edge colour
    // instead of wrapping to the opposite side.
    glGenSamplers(1, &m_linearClamp);
    glSamplerParameteri(m_linearClamp, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m_linearClamp, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_linearClamp, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_linearClamp, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Set once for the life of the context and relied on by the passes. With blending off a draw
    // replaces what is below it, and dithering could change the 8-bit values.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The pack program proves the source text compiles on this driver.
    return noErrors("set-up") && pipeline("packFragment", MeshPixelFormat::rgba8Unorm) != 0;
}

// Pipelines

unsigned int GLMeshRenderer::pipeline(std::string_view fragment, MeshPixelFormat format,
                                      std::string_view defines) {
    // Programs are cached by fragment entry, target format and defines. The format only keeps the
    // entries apart, as the compiler is not given it. The lock covers the lookup alone and is free
    // during the compile, which takes it again to store the result. A failure is not stored, so a
    // later call tries again.
    const std::string key =
        std::string(fragment) + "/" + std::to_string(int(format)) + "/" + std::string(defines);
    {
        std::lock_guard lock(m_lock);
        if (const auto found = m_pipelines.find(key); found != m_pipelines.end()) {
            return found->second;
        }
    }
    return compileProgram(key, {}, fragment, defines);
}

// The colour blend is chosen by the fragment entry, not by a define. The defines reach the
// fragment shader only; the vertex shader is compiled without them.
unsigned int GLMeshRenderer::latticePipeline(bool oklab, std::string_view defines) {
    const std::string_view fragment = oklab ? "meshFragmentOklab" : "meshFragmentPlain";
    const std::string key = "mesh/" + std::string(fragment) + "/" + std::string(defines);
    {
        std::lock_guard lock(m_lock);
        if (const auto found = m_pipelines.find(key); found != m_pipelines.end()) {
            return found->second;
        }
    }
    return compileProgram(key, "meshVertex", fragment, defines);
}

// An empty vertex name means the fullscreen vertex shader, which is shared by many programs and
// therefore not deleted below. Returns 0 on failure, and stores the program only when it linked
// and GL reported no error.
unsigned int GLMeshRenderer::compileProgram(const std::string& key, std::string_view vertex,
                                            std::string_view fragment, std::string_view defines) {
    const GLuint vertexShader = vertex.empty() ? m_fullscreenVertex : compileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fragmentShader =
        vertexShader != 0 ? compileShader(GL_FRAGMENT_SHADER, fragment, defines) : 0;
    GLuint program = 0;
    if (fragmentShader != 0) {
        program = linkGLProgram(vertexShader, fragmentShader, QByteArray::fromStdString(key));
        if (program != 0) {
            // Each entry has at most one parameter block, read from binding point 0; the block of
            // the one-pixel steps run after it is read from point 1.
            GLint blocks = 0;
            glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
            for (GLint i = 0; i < blocks; ++i) {
                char name[32] = {};
                glGetActiveUniformBlockName(program, GLuint(i), GLsizei(sizeof name), nullptr, name);
                glUniformBlockBinding(program, GLuint(i), std::string_view(name) == "TailParams" ? 1 : 0);
            }
        }
        glDeleteShader(fragmentShader);
    }
    if (vertexShader != m_fullscreenVertex && vertexShader != 0) {
        glDeleteShader(vertexShader);
    }
    if (program == 0 || !noErrors("compile")) {
        return 0;
    }
    std::lock_guard lock(m_lock);
    m_pipelines[key] = program;
    return program;
}

// Textures

MeshTextureRef GLMeshRenderer::makeTexture(int width, int height, MeshPixelFormat format) {
    // Runs on the GL thread. A size below 1 or above the driver's limit gives nullptr before GL is
    // asked.
    if (width < 1 || height < 1 || width > m_maxTextureSize || height > m_maxTextureSize) {
        return nullptr;
    }
    const bool wide = format == MeshPixelFormat::rgba16Unorm;
    const GLPassTimer timer(wide ? "new 16-bit texture" : "new 8-bit texture", width, height);
    GLuint name = createGLTexture(wide ? GL_RGBA16 : GL_RGBA8, width, height, GL_RGBA,
                                  wide ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE, nullptr);
    if (!noErrors("texture")) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    // The last owner may let go on any thread; the GL texture is deleted on the GL thread.
    std::weak_ptr<GLContextThread> weakThread;
    {
        // Taken on the GL thread in the middle of a job. No thread may therefore hold m_lifeLock
        // while it waits for such a job to end.
        const std::lock_guard life(m_lifeLock);
        weakThread = m_thread;
    }
    return MeshTextureRef(new MeshTexture{name, width, height, format}, [weakThread](MeshTexture* texture) {
        // The name is copied first, since the texture record is deleted before the GL call. The
        // thread is held weakly so that a texture does not keep a context alive; if the thread has
        // gone or has stopped, the context took the GL texture with it and there is nothing left
        // to delete.
        const GLuint name = texture->name;
        delete texture;
        if (const auto thread = weakThread.lock()) {
            if (thread->isCurrentThread()) {
                glDeleteTextures(1, &name);
            } else {
                thread->post([name] { glDeleteTextures(1, &name); });
            }
        }
    });
}

MeshTextureRef GLMeshRenderer::acquireTexture(int width, int height, MeshPixelFormat format) {
    return m_texturePool->acquireTexture(width, height, format);
}

void GLMeshRenderer::releaseTexture(MeshTextureRef texture) {
    m_texturePool->releaseTexture(std::move(texture));
}

std::int64_t GLMeshRenderer::pooledBytes() const {
    return m_texturePool->pooledBytes();
}

void GLMeshRenderer::purgeTexturePool() {
    m_texturePool->purgeTexturePool();
}

// Pins the context, so that the texture belongs to one that on-screen widgets can share where the
// platform allows it. The texture does not come from the pool. Null when there is no context, the
// thread has stopped or the size is refused.
MeshTextureRef GLMeshRenderer::makeTargetTexture(int width, int height) {
    MeshTextureRef texture;
    if (const std::shared_ptr<GLContextThread> thread = pin()) {
        thread->run([&] { texture = makeTexture(width, height, MeshPixelFormat::rgba8Unorm); });
    }
    return texture;
}

namespace {

// Counts a one-shot render as a use of the context from start to end.
class ContextUse {
public:
    explicit ContextUse(std::shared_ptr<GLContextThread> thread, std::function<void()> rest)
        : m_thread(std::move(thread)), m_rest(std::move(rest)) {}
    ~ContextUse() {
        // Without a thread wake() counted nothing, and a rest() here would take the busy count
        // below 0.
        if (m_thread) {
            m_rest();
        }
    }
    ContextUse(const ContextUse&) = delete;
    ContextUse& operator=(const ContextUse&) = delete;
    GLContextThread* operator->() const { return m_thread.get(); }
    explicit operator bool() const { return m_thread != nullptr; }

private:
    std::shared_ptr<GLContextThread> m_thread;
    std::function<void()> m_rest;
};

} // namespace

// Passes

bool GLMeshRenderer::bindTarget(const MeshTexture& target) {
    // GL_FRAMEBUFFER binds for drawing and for reading, so readPixels() uses this function as well
    // as the passes. One framebuffer serves them all, each call replacing the texture attached
    // before.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.name, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        qCInfo(chromafoldGL) << "framebuffer incomplete for a" << target.width << "x" << target.height
                             << "texture";
        return false;
    }
    glViewport(0, 0, target.width, target.height);
    return true;
}

void GLMeshRenderer::detachTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Makes a 1 by 1 draw with no source the latest one, so that the textures of the last real pass
// are no longer bound, attached or held by the driver, and their memory can be freed once they are
// deleted.
void GLMeshRenderer::letGoOfLastDraw() {
    const GLuint pack = pipeline("packFragment", MeshPixelFormat::rgba8Unorm);
    if (pack == 0 || m_restTarget == 0) {
        return;
    }
    const MeshTexture rest{m_restTarget, 1, 1, MeshPixelFormat::rgba8Unorm};
    drawPass(pack, "rest", {}, nullptr, rest);
    detachTarget();
    // The driver lets go of what a draw used once the draw is done.
    glFinish();
}

void GLMeshRenderer::postLetGoOfLastDraw() {
    std::shared_ptr<GLContextThread> thread;
    {
        const std::lock_guard post(m_postLock);
        thread = m_postThread.lock();
    }
    if (thread) {
        // The textures are freed on the GL thread, after the jobs already there: their memory goes
        // back to the system once that has happened.
        auto returned = std::make_shared<FreedMemoryReturn>();
        // std::function needs a callable that can be copied, hence the shared pointer. It is reset
        // on the GL thread after the draw; if the thread has stopped, the job is dropped and the
        // pointer goes with it.
        thread->post([this, returned]() mutable {
            letGoOfLastDraw();
            returned.reset();
        });
    }
}

// Draws one fullscreen pass from source into target, which must be different textures: GL leaves
// reading from the texture being drawn into undefined. An empty block is not uploaded and leaves
// its binding as it was. The target stays bound afterwards, which encodeSurface() relies on.
bool GLMeshRenderer::drawPass(unsigned int program, std::string_view name, const ParameterBlock& parameters,
                              const MeshTexture* source, const MeshTexture& target,
                              const ParameterBlock& tail) {
    if (!bindTarget(target)) {
        return false;
    }
    glUseProgram(program);
    const auto upload = [](GLuint buffer, GLuint point, const ParameterBlock& block) {
        if (!block.empty()) {
            glBindBuffer(GL_UNIFORM_BUFFER, buffer);
            glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(block.size()), block.data(), GL_STREAM_DRAW);
            glBindBufferBase(GL_UNIFORM_BUFFER, point, buffer);
        }
    };
    upload(m_uniformBuffer, 0, parameters);
    upload(m_tailUniformBuffer, 1, tail);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source != nullptr ? source->name : 0);
    glBindSampler(0, m_linearClamp);
    glBindVertexArray(m_emptyVertexArray);
    {
        const GLPassTimer timer(name, target.width, target.height);
        // One triangle of three vertices covers the target. No vertex buffer is bound, so the
        // vertex shader has to work out the corners by itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (m_passLog != nullptr) {
        m_passLog->emplace_back(name);
    }
    return noErrors("pass");
}

// Paints the backdrop, then the lattice over it; with blending off the lattice replaces what it
// covers. False when the document gives no grid, a program is missing or GL reports an error.
bool GLMeshRenderer::encodeSurface(const MeshDocument& document, const MeshTexture& target) {
    const std::optional<LatticeGrid> grid = LatticeTessellation::tessellate(document);
    if (!grid) {
        return false;
    }
    const std::size_t count = grid->positions.size();
    std::vector<float> positions;
    std::vector<float> colors;
    positions.reserve(count * 2);
    colors.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        positions.insert(positions.end(), {float(grid->positions[i].x), float(grid->positions[i].y)});
        const Vec3 c = grid->colors[i];
        colors.insert(colors.end(), {float(c.x), float(c.y), float(c.z), 1.0f});
    }
    std::vector<GLuint> indices;
    const auto W = GLuint(grid->width);
    const auto H = GLuint(grid->height);
    indices.reserve(std::size_t(W - 1) * (H - 1) * 6);
    for (GLuint r = 0; r + 1 < H; ++r) {
        for (GLuint c = 0; c + 1 < W; ++c) {
            // Splits each lattice cell into two triangles that share a diagonal. With W = 3, the
            // cell at r = 0, c = 1 has i = 1 and gives 1, 2, 5 and 1, 5, 4. A lattice of 3 by 2
            // points has two cells, so 12 indices.
            const GLuint i = r * W + c;
            indices.insert(indices.end(), {i, i + 1, i + W + 1, i, i + W + 1, i + W});
        }
    }
    // Drawn straight into 8 bits, the surface is first what a 16-bit texel would read back, so it
    // packs to the same picture as the surface the live session keeps in 16 bits.
    const bool narrow = target.format == MeshPixelFormat::rgba8Unorm;
    const std::string_view defines = narrow ? throughSixteenBits : "";
    const GLuint lattice = latticePipeline(document.blend == MeshBlend::oklab, defines);
    if (lattice == 0) {
        return false;
    }
    if (const auto* solid = std::get_if<SolidBackdrop>(&document.backdrop)) {
        // One colour is a clear, far cheaper than a pass; limited to 0...1 in floats as the pass does.
        const auto channel = [narrow](double value) {
            // std::clamp hands a NaN back unchanged, so it is turned into 0 first.
            const float single = float(value);
            const float limited = std::isnan(single) ? 0.0f : std::clamp(single, 0.0f, 1.0f);
            // What the 16-bit clear stores (the float product, halves away from 0), read back.
            const float scaled = limited * 65535.0f;
            // For 0.5 the product is 32767.5, which rounds to 32768 and reads back as about
            // 0.500008. A 16-bit target gets the plain value, as storing it does the same
            // rounding.
            return narrow ? float(std::lround(scaled)) / 65535.0f : limited;
        };
        if (!bindTarget(target)) {
            return false;
        }
        const GLPassTimer timer("surface", target.width, target.height);
        glClearColor(channel(solid->color.r), channel(solid->color.g), channel(solid->color.b), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (m_passLog != nullptr) {
            m_passLog->emplace_back("surface");
        }
    } else {
        const GLuint backdrop = pipeline("backdropFragment", target.format, defines);
        const ParameterBlock backdropBlock =
            MeshPasses::backdropParameters(document.backdrop, float(target.width), float(target.height));
        if (backdrop == 0 || !drawPass(backdrop, "surface", backdropBlock, nullptr, target)) {
            return false;
        }
    }
    // The target is still bound, from the clear or from the backdrop pass, so the lattice goes
    // into the same texture.
    GLuint buffers[3] = {};
    glGenBuffers(3, buffers);
    glBindVertexArray(m_meshVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colors.size() * sizeof(float)), colors.data(), GL_STREAM_DRAW);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // m_meshVertexArray is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STREAM_DRAW);
    glUseProgram(lattice);
    {
        const GLPassTimer timer("lattice", target.width, target.height);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(3, buffers);
    return noErrors("surface");
}

MeshTextureRef GLMeshRenderer::encodeEffectChain(const MeshDocument& document, int width, int height,
                                                 std::vector<MeshTextureRef>& taken,
                                                 const std::vector<MeshTextureRef>& reuse,
                                                 const MeshTextureRef& start, const ChainOutput& output) {
    const auto takeTexture = [&]() -> MeshTextureRef {
        // The count of textures taken so far is the position looked up in reuse, so a caller that
        // passes the list of its last run gets the same textures back in the same order. One of
        // another size or format is passed over for a pooled one.
        const std::size_t index = taken.size();
        MeshTextureRef texture;
        if (index < reuse.size() && reuse[index] && reuse[index]->width == width &&
            reuse[index]->height == height && reuse[index]->format == MeshPixelFormat::rgba16Unorm) {
            texture = reuse[index];
        } else {
            texture = acquireTexture(width, height, MeshPixelFormat::rgba16Unorm);
        }
        if (texture) {
            taken.push_back(texture);
        }
        return texture;
    };
    // The passes in order; with folding, each one-pixel pass runs at the end of the pass before.
    std::vector<PassDescription> passes;
    for (const MeshEffect& effect : document.effects) {
        for (PassDescription& pass : MeshPasses::effectPass(effect, float(width), float(height))) {
            passes.push_back(std::move(pass));
        }
    }
    // Holds pointers into passes, so passes must be complete before the first Program is made:
    // growing the vector would move its elements.
    struct Program {
        const PassDescription* pass;
        std::vector<const PassDescription*> tail;
    };
    std::vector<Program> programs;
    // A pass with a tail step name can be folded. If A is an ordinary pass and B and C are
    // one-pixel passes, A runs with the tail B, C in a single draw, provided maxTailSteps allows
    // two. A one-pixel pass that comes first, or finds the tail full, starts a program of its own.
    for (const PassDescription& pass : passes) {
        if (output.foldOnePixelPasses && !programs.empty() && !MeshPasses::tailStepName(pass).empty() &&
            programs.back().tail.size() < MeshPasses::maxTailSteps) {
            programs.back().tail.push_back(&pass);
        } else {
            programs.push_back({&pass, {}});
        }
    }
    MeshTextureRef current = start;
    // A start texture stands for a surface drawn earlier, so the lattice and backdrop are skipped.
    // With no passes either, start itself is returned, even when there is an output target.
    if (!current) {
        // Without effect passes the surface is the result: drawn into the output when there is one.
        current = programs.empty() && output.target ? output.target : takeTexture();
        if (!current || !encodeSurface(document, *current)) {
            return nullptr;
        }
    }
    // The texture read by the previous step, free to be written next. Without start or output,
    // three programs need two textures: the surface is in T1, then the steps write T2, T1 and T2.
    // With a start texture, the first step writes T1, the second takes T2 and the third writes T1
    // again.
    MeshTextureRef spare;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Program& step = programs[i];
        const bool last = i + 1 == programs.size();
        const bool intoOutput = last && output.target;
        MeshTextureRef destination = intoOutput ? output.target : (spare ? std::move(spare) : takeTexture());
        if (!destination) {
            return nullptr;
        }
        // The defines are part of the cache key, so the same pass drawn into the output and into
        // an intermediate texture gives two programs.
        const std::string defines = step.pass->defines + MeshPasses::tailDefines(step.tail) +
                                    std::string(intoOutput ? throughSixteenBits : "");
        const GLuint program = pipeline(step.pass->fragment, destination->format, defines);
        const ParameterBlock tail = step.tail.empty()
                                        ? ParameterBlock{}
                                        : MeshPasses::tailParameters(float(width), float(height), step.tail);
        if (program == 0 || !drawPass(program, step.pass->fragment, step.pass->parameters, current.get(),
                                      *destination, tail)) {
            return nullptr;
        }
        // The start texture is a cache of its owner: it is read, never written.
        spare = current == start ? nullptr : std::move(current);
        current = std::move(destination);
    }
    return current;
}

// Read-back

bool GLMeshRenderer::readPixels(const MeshTexture& texture, unsigned int type, void* pixels) {
    // The caller's buffer must hold width * height * 4 values of the given type. Rows arrive from
    // y = 0 upwards and are not flipped, so GL's row 0 becomes the first row of the image.
    if (!bindTarget(texture)) {
        return false;
    }
    const GLPassTimer timer("read-back", texture.width, texture.height);
    glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, type, pixels);
    return noErrors("read-back");
}

QImage GLMeshRenderer::packAndRead(const MeshTextureRef& result, const MeshTextureRef& output) {
    // The same texture means the last step already wrote the 8-bit picture, and the pack pass is
    // skipped.
    if (result != output) {
        const GLuint pack = pipeline("packFragment", MeshPixelFormat::rgba8Unorm);
        if (pack == 0 || !drawPass(pack, "packFragment", {}, result.get(), *output)) {
            return {};
        }
    }
    QImage image(output->width, output->height, QImage::Format_RGBX8888);
    // glReadPixels writes rows without gaps here, so the image's own row length must be exactly
    // four bytes per pixel.
    if (image.isNull() || image.bytesPerLine() != qsizetype(output->width) * 4 ||
        !readPixels(*output, GL_UNSIGNED_BYTE, image.bits())) {
        return {};
    }
    // Only labels the pixels as sRGB; no value is converted.
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

QImage GLMeshRenderer::renderImage(const MeshDocument& document, std::int64_t width, std::int64_t height) {
    // The CPU renderer's pixel cap holds here too, so both paths refuse the same sizes.
    if (width < 1 || height < 1 || width > m_maxTextureSize || height > m_maxTextureSize ||
        !MeshFrame::isAllowedSize(width, height) || !document.isWithinModel()) {
        return {};
    }
    QImage image;
    // Lives until the function returns, so the context counts as busy for the whole job and the
    // idle check cannot end it meanwhile.
    const ContextUse thread(wake(), [this] { rest(); });
    if (!thread) {
        return {};
    }
    thread->run([&] {
        clearGLErrors();
        std::vector<MeshTextureRef> taken;
        // The last pass writes the 8-bit picture itself; only a bare surface is packed into it.
        const MeshTextureRef output = acquireTexture(int(width), int(height), MeshPixelFormat::rgba8Unorm);
        if (output) {
            // Entered in the list before anything is drawn, so the loop below returns the output
            // to the pool also when the chain fails and the image stays null.
            taken.push_back(output);
            if (const MeshTextureRef result = encodeEffectChain(document, int(width), int(height), taken, {},
                                                                nullptr, {true, output})) {
                image = packAndRead(result, output);
            }
        }
        for (MeshTextureRef& texture : taken) {
            releaseTexture(std::move(texture));
        }
    });
    return image;
}

// A driver that is not a software one is taken as faster at any size. For a software driver the
// estimate also depends on whether its context is running or would have to be made again.
bool GLMeshRenderer::rendersFasterThanCpu(const MeshDocument& document, std::int64_t width,
                                          std::int64_t height) const {
    return !m_softwareDriver || softwareGLRendersFaster(document, width, height,
                                                        hasContext() ? SoftwareDriverState::contextRunning
                                                                     : SoftwareDriverState::contextGone);
}

std::optional<MeshFrame> GLMeshRenderer::render(const MeshDocument& document, std::int64_t width,
                                                std::int64_t height) {
    if (width < 1 || height < 1 || width > m_maxTextureSize || height > m_maxTextureSize ||
        !MeshFrame::isAllowedSize(width, height) || !document.isWithinModel()) {
        return std::nullopt;
    }
    std::optional<MeshFrame> frame;
    const ContextUse thread(wake(), [this] { rest(); });
    if (!thread) {
        return std::nullopt;
    }
    thread->run([&] {
        clearGLErrors();
        std::vector<MeshTextureRef> taken;
        if (const MeshTextureRef result =
                encodeEffectChain(document, int(width), int(height), taken, {}, nullptr, {true, nullptr})) {
            // With no output target the result stays in 16 bits, so a pixel takes four 16-bit
            // values, 8 bytes in all.
            std::vector<std::uint16_t> pixels(std::size_t(width * height * 4));
            if (readPixels(*result, GL_UNSIGNED_SHORT, pixels.data())) {
                MeshFrame read(width, height);
                float* values = read.data().data();
                for (std::size_t i = 0, n = std::size_t(width * height); i < n; ++i) {
                    for (std::size_t channel = 0; channel < 3; ++channel) {
                        // Drops alpha and scales 0...65535 to 0...1. Green of pixel 2 is read from
                        // index 9 and written to index 7.
                        values[i * 3 + channel] = float(pixels[i * 4 + channel]) / 65535.0f;
                    }
                }
                frame = std::move(read);
            }
        }
        for (MeshTextureRef& texture : taken) {
            releaseTexture(std::move(texture));
        }
    });
    return frame;
}

QImage GLMeshRenderer::readImage(const MeshTextureRef& texture) {
    if (!texture) {
        return {};
    }
    QImage image;
    const ContextUse thread(wake(), [this] { rest(); });
    if (!thread) {
        return {};
    }
    thread->run([&] {
        clearGLErrors();
        std::vector<MeshTextureRef> taken;
        // An 8-bit texture is read as it is; a 16-bit one first goes through the pack pass into a
        // pooled 8-bit texture. The image is assigned only after a successful read, so a failure
        // returns a null image.
        if (texture->format == MeshPixelFormat::rgba8Unorm) {
            QImage read(texture->width, texture->height, QImage::Format_RGBX8888);
            if (!read.isNull() && readPixels(*texture, GL_UNSIGNED_BYTE, read.bits())) {
                read.setColorSpace(QColorSpace::SRgb);
                image = std::move(read);
            }
        } else if (MeshTextureRef output =
                       acquireTexture(texture->width, texture->height, MeshPixelFormat::rgba8Unorm)) {
            taken.push_back(output);
            image = packAndRead(texture, output);
        }
        for (MeshTextureRef& pooled : taken) {
            releaseTexture(std::move(pooled));
        }
    });
    return image;
}
