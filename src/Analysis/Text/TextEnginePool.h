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
// MiB, and an editor that read text once should not hold them for the rest of its life.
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

    // A ready engine; throws TextRecognitionError when none can be made (no engine library, no
    // language data).
    Lease lease();

    // Starts, off the calling thread, as many engines as a reading runs at once, so that the
    // reading that follows does not wait for them; each engine it makes is handed to `prepare` on
    // the thread that made it. Does nothing while a start is under way.
    void startEnginesAhead(const std::function<void(tesseract::TessBaseAPI&)>& prepare = {});
    // Waits for engines started ahead, so that a reading takes them rather than starting more of
    // its own beside them.
    void waitForEnginesAhead();

    static constexpr std::chrono::seconds idleLimit{15};

private:
    TextEngine takeIdleEngine();
    TextEngine newEngine() const;
    void returnEngine(TextEngine engine);
    void letIdleEnginesGo();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<TextEngine> m_idle;
    std::chrono::steady_clock::time_point m_lastReturn;
    bool m_stopping = false;
    std::thread m_reaper;
    std::thread m_starter;
    std::atomic<bool> m_starting = false;
};
