#include "Chromafold/GL/GLContextThread.h"

#include "Chromafold/GL/GLLog.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext> // also the GL 1 entry points and constants used here
#include <QSurfaceFormat>
#include <QThread>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(chromafoldGL, "vistrola.render", QtWarningMsg)

namespace {

bool onApplicationThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + length, name)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// Qt's window-system platforms can make contexts that on-screen widgets share; the offscreen and
// minimal platforms cannot make one at all without an X server behind them.
bool qtPlatformHasOpenGL() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
           platform == QLatin1String("eglfs");
}

// A context made through Qt lives on the application's window-system connection, which closes as
// the application ends. A render thread may start a GL thread at any moment, also while the
// application goes away: starting one (context and set-up) and the application's end wait for
// each other; the end stops the threads with such a context. After a GUI application has ended no
// context at all is made, not even through EGL: the process is ending, and its libraries (the
// driver's among them) are torn down while a context is still being set up. A program that never
// had a GUI application (the command line) makes its EGL contexts whenever it likes.
struct QtContextGate {
    std::mutex mutex;
    const QCoreApplication* watched = nullptr; // whose end closes the gate
    bool closed = false;                       // a watched application has ended, none since
    std::vector<GLContextThread*> running;     // with a context made through Qt
};

// EGL surfaceless contexts share one display per process; the last to go terminates it, which
// ends the driver's screen with its threads (a software driver keeps one per core).
struct EglDisplayUsers {
    std::mutex mutex;
    int count = 0;
};

EglDisplayUsers& eglDisplayUsers() {
    static EglDisplayUsers users;
    return users;
}

QtContextGate& qtContextGate() {
    static QtContextGate gate;
    return gate;
}

void closeQtContextGate() {
    QtContextGate& gate = qtContextGate();
    const std::lock_guard lock(gate.mutex);
    gate.closed = gate.watched != nullptr;
    gate.watched = nullptr;
    for (GLContextThread* thread : std::exchange(gate.running, {})) {
        thread->stop();
    }
}

// Every GUI application is watched from its start, also one that ends before any context is made:
// a render task still running at its end must not fall back to EGL then.
void watchGuiApplication() {
    QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<QGuiApplication*>(application) == nullptr) {
        return;
    }
    QtContextGate& gate = qtContextGate();
    const std::lock_guard lock(gate.mutex);
    gate.watched = application;
    gate.closed = false;
    qAddPostRoutine(closeQtContextGate);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchGuiApplication)

// The context of the GL thread: Qt's where the platform has one, else EGL surfaceless.
class GLContextThread::Context {
public:
    ~Context() { destroy(); }

    // Called with the gate locked.
    bool create(Api api, Description& description, QtContextGate& gate) {
        if (gate.closed) {
            qCInfo(chromafoldGL) << "no OpenGL context once the application has ended";
            return false;
        }
        bool made = false;
        if (api == Api::automatic && qtPlatformHasOpenGL()) {
            made = createWithQt();
        }
        if (made) {
            description.api = QStringLiteral("Qt");
        } else if (createWithEgl()) {
            description.api = QStringLiteral("EGL surfaceless");
        } else {
            qCInfo(chromafoldGL) << "no OpenGL context can be made";
            return false;
        }
        // Qt's reported format is what was asked for, not what the driver gave: ask GL itself.
        GLint major = 0;
        GLint minor = 0;
        GLint profile = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        while (glGetError() != GL_NO_ERROR) {
        }
        description.version = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        description.renderer = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        description.coreProfile = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
        // A compatibility profile of 3.3 or later holds everything the core profile has; the
        // renderer uses only core features (a vertex array is always bound), so both will do.
        if (major < 3 || (major == 3 && minor < 3)) {
            qCInfo(chromafoldGL) << "OpenGL" << major << minor << "is older than 3.3:" << description.version;
            destroy();
            return false;
        }
        qCInfo(chromafoldGL) << "OpenGL through" << description.api << description.version
                             << description.renderer;
        return true;
    }

    bool madeThroughQt() const { return m_qtContext != nullptr; }

    void destroy() {
        if (m_qtContext != nullptr) {
            m_qtContext->doneCurrent();
            delete m_qtContext;
            m_qtContext = nullptr;
            delete m_qtSurface;
            m_qtSurface = nullptr;
        }
        if (m_eglContext != EGL_NO_CONTEXT) {
            eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_eglDisplay, m_eglContext);
            m_eglContext = EGL_NO_CONTEXT;
            eglReleaseThread();
            EglDisplayUsers& users = eglDisplayUsers();
            const std::lock_guard lock(users.mutex);
            if (--users.count == 0) {
                eglTerminate(m_eglDisplay);
            }
        }
    }

private:
    bool createWithQt() {
        const QSurfaceFormat format = GLContextThread::contextFormat();
        m_qtSurface = new QOffscreenSurface;
        m_qtSurface->setFormat(format);
        m_qtSurface->create();
        m_qtContext = new QOpenGLContext;
        m_qtContext->setFormat(format);
        if (QOpenGLContext* share = QOpenGLContext::globalShareContext()) {
            m_qtContext->setShareContext(share);
        }
        if (m_qtSurface->isValid() && m_qtContext->create() && m_qtContext->makeCurrent(m_qtSurface)) {
            return true;
        }
        qCInfo(chromafoldGL) << "Qt could not make an OpenGL context on" << QGuiApplication::platformName();
        delete m_qtContext;
        m_qtContext = nullptr;
        delete m_qtSurface;
        m_qtSurface = nullptr;
        return false;
    }

    bool createWithEgl() {
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            return false;
        }
        const auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            return false;
        }
        // Held until the context is counted, so that no other context's end terminates the display
        // meanwhile.
        EglDisplayUsers& users = eglDisplayUsers();
        const std::lock_guard lock(users.mutex);
        m_eglDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (m_eglDisplay == EGL_NO_DISPLAY || !eglInitialize(m_eglDisplay, &major, &minor)) {
            return false;
        }
        const char* extensions = eglQueryString(m_eglDisplay, EGL_EXTENSIONS);
        if (!hasExtension(extensions, "EGL_KHR_surfaceless_context") ||
            !(hasExtension(extensions, "EGL_KHR_no_config_context") ||
              hasExtension(extensions, "EGL_MESA_configless_context")) ||
            !eglBindAPI(EGL_OPENGL_API)) {
            return false;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        m_eglContext = eglCreateContext(m_eglDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (m_eglContext == EGL_NO_CONTEXT) {
            return false;
        }
        if (!eglMakeCurrent(m_eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m_eglContext)) {
            eglDestroyContext(m_eglDisplay, m_eglContext);
            m_eglContext = EGL_NO_CONTEXT;
            return false;
        }
        ++users.count;
        return true;
    }

    QOffscreenSurface* m_qtSurface = nullptr;
    QOpenGLContext* m_qtContext = nullptr;
    EGLDisplay m_eglDisplay = EGL_NO_DISPLAY;
    EGLContext m_eglContext = EGL_NO_CONTEXT;
};

QSurfaceFormat GLContextThread::contextFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

bool GLContextThread::windowSystemHasOpenGL() {
    return qtPlatformHasOpenGL();
}

std::shared_ptr<GLContextThread> GLContextThread::start(const std::function<bool()>& setUp, Api api) {
    std::shared_ptr<GLContextThread> thread(new GLContextThread);
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    thread->m_thread =
        std::thread([raw = thread.get(), &setUp, api, &started] { raw->loop(setUp, api, &started); });
    if (!result.get()) {
        thread->m_thread.join();
        return nullptr;
    }
    return thread;
}

GLContextThread::~GLContextThread() {
    {
        QtContextGate& gate = qtContextGate();
        const std::lock_guard lock(gate.mutex);
        std::erase(gate.running, this);
    }
    stop();
}

void GLContextThread::loop(const std::function<bool()>& setUp, Api api, std::promise<bool>* started) {
    m_threadId = std::this_thread::get_id();
    Context context;
    {
        QtContextGate& gate = qtContextGate();
        const std::lock_guard lock(gate.mutex);
        if (!context.create(api, m_description, gate) || !setUp()) {
            context.destroy();
            started->set_value(false);
            return;
        }
        if (context.madeThroughQt()) {
            gate.running.push_back(this);
        }
    }
    started->set_value(true);
    Job job;
    while (takeJob(job)) {
        bool ran = true;
        try {
            job.work();
        } catch (const std::exception& error) {
            qCInfo(chromafoldGL) << "GL job failed:" << error.what();
            ran = false;
        }
        if (job.done) {
            job.done->set_value(ran);
        }
        job = {};
    }
    context.destroy();
}

bool GLContextThread::takeJob(Job& job) {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_stopping || !m_urgent.empty() || !m_queue.empty(); });
    if (m_stopping) {
        for (std::deque<Job>* queue : {&m_urgent, &m_queue}) {
            for (Job& dropped : *queue) {
                if (dropped.done) {
                    dropped.done->set_value(false);
                }
            }
            queue->clear();
        }
        return false;
    }
    std::deque<Job>& queue = m_urgent.empty() ? m_queue : m_urgent;
    job = std::move(queue.front());
    queue.pop_front();
    return true;
}

bool GLContextThread::run(const std::function<void()>& job) {
    if (isCurrentThread()) {
        job();
        return true;
    }
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> finished = done->get_future();
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return false;
        }
        (onApplicationThread() ? m_urgent : m_queue).push_back(Job{[&job] { job(); }, done});
    }
    m_wake.notify_one();
    return finished.get();
}

void GLContextThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_queue.push_back(Job{std::move(job), nullptr});
    }
    m_wake.notify_one();
}

void GLContextThread::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (isCurrentThread()) {
        return;
    }
    const std::lock_guard joining(m_joining);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
