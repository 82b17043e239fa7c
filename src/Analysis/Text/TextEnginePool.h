#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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
// MiB, and an editor that read text once should not hold them for the rest of its life. Engines
// started ahead for a picture that nobody reads go sooner (`unreadIdleLimit`): most pictures are
// never read, and an editor left open should settle at its own size.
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

    // A ready engine: an idle one, else the next that a start under way makes, else a new one.
    // Throws TextRecognitionError when none can be made (no engine library, no language data) and
    // ImageEngineCancelled once the pool has stopped.
    Lease lease();

    // Starts, off the calling thread, as many engines as a reading runs at once, each on a thread of
    // its own, so that a reading that follows takes each as soon as it is made rather than waiting
    // for them all or starting more beside them. An engine that no reading waits for yet is handed to
    // `prepare` first, on the thread that made it. Does nothing while a start is under way or after
    // the pool stopped.
    void startEnginesAhead(const std::function<void(tesseract::TessBaseAPI&)>& prepare = {});

    // The program is ending: no engine is started any more and a reading waiting for one is
    // cancelled. Waits up to `limit` for engines being started; true when none is.
    bool stop(std::chrono::milliseconds limit);
    bool isStopped() const { return m_stopping; }

    static constexpr std::chrono::seconds idleLimit{15};
    static constexpr std::chrono::seconds unreadIdleLimit{8};

private:
    TextEngine newEngine() const;
    void returnEngine(TextEngine engine);
    void letIdleEnginesGo();
    void startOne(const std::function<void(tesseract::TessBaseAPI&)>& prepare);

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<TextEngine> m_idle;
    std::chrono::steady_clock::time_point m_lastReturn;
    std::atomic<bool> m_stopping = false;
    std::thread m_reaper;
    std::vector<std::thread> m_starters;
    // Engines being made by a start ahead, and readings waiting for an engine.
    int m_starting = 0;
    int m_waiting = 0;
    // Whether a reading took an engine since the last start ahead.
    bool m_lent = true;
};
