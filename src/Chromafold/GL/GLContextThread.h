#pragma once

#include <QString>
#include <QSurfaceFormat>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// One thread that owns an OpenGL 3.3 context and runs every piece of GL work, one job at a time.
// An OpenGL context is current on one thread only, so the renderer, its texture pool and the live
// sessions all hand their work to this thread and wait for it; GL objects are also deleted here.
//
// Where the desktop runs Qt on a window system with OpenGL (xcb, wayland), the context is a
// QOpenGLContext on an offscreen surface, sharing with Qt's global share context when the
// application set one up, so that on-screen widgets can show its textures. Elsewhere (the offscreen
// platform, no application object, no display) it is an EGL context on Mesa's surfaceless platform.
class GLContextThread {
public:
    // How the context was made, for the log and the benchmarks.
    struct Description {
        QString api;      // "Qt" or "EGL surfaceless"
        QString version;  // GL_VERSION
        QString renderer; // GL_RENDERER
        bool coreProfile = false;
    };

    enum class Api {
        automatic,      // Qt's context where the platform has one, else EGL surfaceless
        eglSurfaceless, // EGL surfaceless only
    };

    // Starts the thread and makes the context current on it; nullptr when no context of at least
    // OpenGL 3.3 can be made. The job runs once on the new thread, right after the context is
    // current; its false also gives nullptr (the renderer compiles its shaders there).
    static std::shared_ptr<GLContextThread> start(const std::function<bool()>& setUp,
                                                  Api api = Api::automatic);

    // Whether Api::automatic makes a context through Qt, which on-screen widgets can share.
    static bool windowSystemHasOpenGL();

    // The format of a context made through Qt; a window the context draws into needs the same.
    static QSurfaceFormat contextFormat();

    ~GLContextThread();
    GLContextThread(const GLContextThread&) = delete;
    GLContextThread& operator=(const GLContextThread&) = delete;

    // Runs the job on the GL thread and waits for it. Jobs asked for from the application's main
    // thread go ahead of those from other threads, so the interface never waits behind a queue of
    // background renders. False when the thread has stopped (the job did not run). Called on the GL
    // thread itself, the job runs at once.
    bool run(const std::function<void()>& job);
    // Queues the job without waiting; dropped when the thread has stopped.
    void post(std::function<void()> job);
    bool isCurrentThread() const { return std::this_thread::get_id() == m_threadId; }

    // Ends the thread: queued jobs are dropped, the context is destroyed on the thread (the last
    // EGL context of the process takes the driver's screen and its threads along), and later
    // calls of run return false. Called when the application object goes away, because a Qt context
    // must not outlive it. Any thread may call it, several at once.
    void stop();

    const Description& description() const { return m_description; }

private:
    GLContextThread() = default;
    class Context;
    struct Job {
        std::function<void()> work;
        std::shared_ptr<std::promise<bool>> done; // absent for posted jobs
    };
    void loop(const std::function<bool()>& setUp, Api api, std::promise<bool>* started);
    bool takeJob(Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_urgent;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    std::mutex m_joining; // one caller of stop() joins, the others wait for it
    std::thread m_thread;
    std::thread::id m_threadId;
    Description m_description;
};
