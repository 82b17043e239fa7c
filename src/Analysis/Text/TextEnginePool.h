#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

    // A ready engine: an idle one, else whichever engine `makeReady` is making comes free first (one
    // being made or one handed back), else a new one made on the calling thread (never waiting for
    // one that is being made ready ahead at the lowest priority). Throws TextRecognitionError when
    // none can be made (no engine library, no language data) and ImageEngineCancelled once the pool
    // has stopped.
    Lease lease();
    // A reading is about to need `count` engines: starts making the missing ones at once, each on a
    // thread of its own at ordinary priority, so that they are made side by side and while the
    // reading still finds its lines. Engines idle, lent or being made count; one being made ready
    // ahead is raised to ordinary priority and counts too.
    void makeReady(int count);
    // How many engines are ready, idle.
    int idleCount();
    // The processor time every thread making engines has used so far, so that a reading can tell
    // its own work from the making of engines beside it.
    std::chrono::nanoseconds makingProcessorTime();

    // Makes one engine ready off the calling thread, on a thread of the lowest priority, so that it
    // takes processor time only that nothing else wants: `prepare` is handed the engine and the
    // pool's stop check on that thread before the engine joins the idle ones. Does nothing while an
    // engine is idle, lent or being made, or after the pool stopped.
    void makeOneReadyAhead(
        const std::function<void(tesseract::TessBaseAPI&, const std::function<bool()>&)>& prepare);

    // The program is ending: no engine is started any more (those being made for a reading finish
    // on their own), a reading that asks for one is cancelled, and an engine being made ready ahead
    // stops preparing. Waits up to `limit` for the engines being made; true when none is any more.
    bool stop(std::chrono::milliseconds limit);
    bool isStopped() const { return m_stopping; }

    // An engine as the pool makes them, from `languageData`, or from the file in the engine's data
    // folder when that is null; null when the engine would not start.
    static TextEngine engineFrom(const std::string* languageData);

    static constexpr std::chrono::seconds idleLimit{15};
    static constexpr std::chrono::seconds unreadIdleLimit{8};

private:
    // A new engine, made from `languageData` when it is given, else from the file in the engine's
    // data folder, whose data it then gives back in `languageData` for the pool to keep (with its
    // lock, which this takes none of: the engine made ready ahead is made at the lowest priority).
    // Throws TextRecognitionError when none can be made.
    static TextEngine newEngine(std::shared_ptr<const std::string>& languageData);

    // An engine joins the idle ones: handed back by a lease (`lent`) or newly made.
    void returnEngine(TextEngine engine, bool lent);
    // The language data an engine was made from is kept for the next, unless some already is.
    void keepLanguageData(std::shared_ptr<const std::string> languageData);
    void letIdleEnginesGo();
    // Whether an engine will come free without the caller making one.
    bool engineComing() const;
    // The calling thread starts or ends making an engine (with the pool's lock held).
    void countMakingThread();
    void uncountMakingThread();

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
    // Whether a reading raised the engine being made ready ahead to ordinary priority.
    std::atomic<bool> m_readierRaised = false;
    // Engines on loan, and engines `makeReady` is making on the threads `m_makers`.
    int m_lentCount = 0;
    int m_making = 0;
    std::vector<std::thread> m_makers;
    // The processor-time clocks of the threads making engines, and the time of those that ended.
    std::vector<clockid_t> m_makingClocks;
    std::chrono::nanoseconds m_madeTime{};
    // The engine's language data without the parts the engines never read (`LanguageData.h`), kept
    // while any engine is, so that each engine made after the first starts from it.
    std::shared_ptr<const std::string> m_languageData;
};
