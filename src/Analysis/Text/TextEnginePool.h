#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

// An engine of the text engine's library, deleted through it.
struct TextEngineDeleter {
    void operator()(tesseract::TessBaseAPI* engine) const;
};
using TextEngine = std::unique_ptr<tesseract::TessBaseAPI, TextEngineDeleter>;

// Text engines ready to read, one lent to a thread at a time: an engine is not safe to share, and
// loading one costs far more than a line takes to read, so they are kept for the next call. Kept
// engines are let go once none has been used for a while (`idleLimit`): each holds some twenty
// MiB, and an editor that read text once should not hold them for the rest of its life. The one
// engine made ready ahead for a picture that nobody reads goes sooner (`unreadIdleLimit`): most
// pictures are never read, and an editor left open should settle at its own size.
class TextEnginePool {
public:
    // An engine on loan; goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(TextEnginePool& pool, TextEngine engine);
        Lease(Lease&&) = default;
        ~Lease();
        tesseract::TessBaseAPI& operator*() const { return *m_engine; }

    private:
        TextEnginePool* m_pool;
        TextEngine m_engine;
    };

    static TextEnginePool& shared();
    ~TextEnginePool();

    // A ready engine: an idle one, else a new one made on the calling thread (never one that is
    // still being made ready ahead, which runs at the lowest priority). Throws TextRecognitionError
    // when none can be made (no engine library, no language data) and ImageEngineCancelled once
    // the pool has stopped.
    Lease lease();
    // How many engines are ready, idle.
    int idleCount();

    // Makes one engine ready off the calling thread, on a thread of the lowest priority, so that it
    // takes processor time only that nothing else wants: `prepare` is handed the engine and the
    // pool's stop check on that thread before the engine joins the idle ones. Does nothing while an
    // engine is idle or being made ready, or after the pool stopped.
    void makeOneReadyAhead(
        const std::function<void(tesseract::TessBaseAPI&, const std::function<bool()>&)>& prepare);

    // The program is ending: no engine is made any more, a reading that asks for one is cancelled,
    // and an engine being made ready ahead stops preparing. Waits up to `limit` for that one; true
    // when none is being made ready any more.
    bool stop(std::chrono::milliseconds limit);
    bool isStopped() const { return m_stopping; }

    static constexpr std::chrono::seconds idleLimit{15};
    static constexpr std::chrono::seconds unreadIdleLimit{8};

private:
    TextEngine newEngine() const;
    void returnEngine(TextEngine engine);
    void letIdleEnginesGo();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<TextEngine> m_idle;
    std::chrono::steady_clock::time_point m_lastReturn;
    std::atomic<bool> m_stopping = false;
    std::thread m_reaper;
    std::thread m_readier;
    // Whether an engine is being made ready ahead, and the system's id of the thread making it.
    bool m_readying = false;
    pid_t m_readierThread = 0;
    // Whether a reading took an engine since the last one was made ready ahead.
    bool m_lent = true;
};
