#include "Analysis/Text/TextEnginePool.h"

#include "Analysis/Image/ImageEngineError.h"
#include "Analysis/LibraryLoading.h"
#include "Analysis/Text/LanguageData.h"
#include "Analysis/Text/TextEngineLibrary.h"
#include "Analysis/Text/TextReadingBudget.h"
#include "Analysis/Text/TextRecognizer.h"
#include "Platform/FreedMemoryReturn.h"

#include <array>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The calling thread runs only when nothing else wants the processor: the idle scheduling class,
// or the highest niceness where that class is refused.
void runAtLowestPriority() {
    sched_param none{};
    if (sched_setscheduler(0, SCHED_IDLE, &none) != 0) {
        setpriority(PRIO_PROCESS, id_t(gettid()), 19);
    }
}

// The thread back in the ordinary class, which a thread may always return to from the idle one.
void runAtOrdinaryPriority(pid_t thread) {
    sched_param none{};
    sched_setscheduler(thread, SCHED_OTHER, &none);
}

} // namespace

void TextEngineDeleter::operator()(tesseract::TessBaseAPI* engine) const {
    TextEngineLibrary::loaded().destroy(engine);
}

TextEnginePool::Lease::Lease(TextEnginePool& pool, TextEngine engine)
    : m_pool(&pool), m_engine(std::move(engine)) {}

TextEnginePool::Lease::~Lease() {
    if (m_engine) {
        TextEngineLibrary::loaded().clear(m_engine.get());
        m_pool->returnEngine(std::move(m_engine), true);
    }
}

void TextEnginePool::keepLanguageData(std::shared_ptr<const std::string> languageData) {
    const std::lock_guard guard(m_lock);
    if (!m_languageData) {
        m_languageData = std::move(languageData);
    }
}

void TextEnginePool::returnEngine(TextEngine engine, bool lent) {
    const std::lock_guard guard(m_lock);
    m_lentCount -= lent ? 1 : 0;
    m_idle.push_back(std::move(engine));
    m_lastReturn = std::chrono::steady_clock::now();
    if (!m_reaper.joinable() && !m_stopping) {
        m_reaper = std::thread([this] { letIdleEnginesGo(); });
    }
    m_changed.notify_all();
}

void TextEnginePool::letIdleEnginesGo() {
    std::unique_lock guard(m_lock);
    while (!m_stopping) {
        if (m_idle.empty()) {
            m_changed.wait(guard);
            continue;
        }
        const auto due = m_lastReturn + (m_lent ? idleLimit : unreadIdleLimit);
        if (std::chrono::steady_clock::now() < due) {
            m_changed.wait_until(guard, due);
            continue;
        }
        std::vector<TextEngine> unused = std::move(m_idle);
        m_idle.clear();
        // The language data kept for making engines goes with the last of them.
        std::shared_ptr<const std::string> languageData;
        if (m_lentCount == 0 && m_making == 0 && !m_readying) {
            languageData = std::move(m_languageData);
        }
        guard.unlock();
        {
            // The engines' networks are many small blocks, and a reading leaves the top of each
            // reading thread's heap large: hand them back to the system.
            const FreedMemoryReturn returned;
            unused.clear();
            languageData.reset();
        }
        guard.lock();
        // With no engine left anywhere, the engine library's code that made and ran them goes too.
        if (m_idle.empty() && m_lentCount == 0 && m_making == 0 && !m_readying) {
            releaseLibraryCode(reinterpret_cast<const void*>(TextEngineLibrary::loaded().create));
        }
    }
}

TextEnginePool& TextEnginePool::shared() {
    static TextEnginePool pool;
    return pool;
}

TextEnginePool::~TextEnginePool() {
    {
        const std::lock_guard guard(m_lock);
        m_stopping = true;
        m_changed.notify_all();
        // Joined below: at the lowest priority on a busy machine it would hold the process's end
        // for minutes (an end the display's loss brings, which passes no quit).
        if (m_readying && m_readierThread != 0) {
            runAtOrdinaryPriority(m_readierThread);
        }
    }
    // The readier and makers first: one that ends hands its engine back, which would start a reaper.
    if (m_readier.joinable()) {
        m_readier.join();
    }
    for (std::thread& maker : m_makers) {
        maker.join();
    }
    if (m_reaper.joinable()) {
        m_reaper.join();
    }
    // The pool lives until the process ends, whose memory goes with it: freeing each engine's many
    // small blocks would only hold up the end.
    for (TextEngine& engine : m_idle) {
        static_cast<void>(engine.release());
    }
}

bool TextEnginePool::stop(std::chrono::milliseconds limit) {
    std::unique_lock guard(m_lock);
    m_stopping = true;
    m_changed.notify_all();
    // On a busy machine the idle class gets no time at all: the engine being made ready finishes
    // at once instead.
    if (m_readying && m_readierThread != 0) {
        runAtOrdinaryPriority(m_readierThread);
    }
    // Engines being made for a reading use nothing of the program's but the engine library. One
    // still being made after the limit would hold the process's end, which joins it, for as long as
    // a busy machine takes to make it: the caller ends without that join instead.
    return m_changed.wait_for(guard, limit, [this] { return !m_readying && m_making == 0; });
}

bool TextEnginePool::engineComing() const {
    // Engines on loan come back within a line, so they are worth waiting for only while others
    // are being made: with none being made, waiting could take as long as a whole task.
    return m_making > 0 || (m_readying && m_readierRaised);
}

TextEnginePool::Lease TextEnginePool::lease() {
    std::shared_ptr<const std::string> languageData;
    {
        std::unique_lock guard(m_lock);
        m_lent = true;
        m_changed.wait(guard, [this] { return m_stopping || !m_idle.empty() || !engineComing(); });
        if (m_stopping) {
            throw ImageEngineCancelled();
        }
        ++m_lentCount;
        if (!m_idle.empty()) {
            TextEngine engine = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(engine));
        }
        languageData = m_languageData;
    }
    try {
        TextEngine engine = newEngine(languageData);
        keepLanguageData(std::move(languageData));
        return Lease(*this, std::move(engine));
    } catch (...) {
        const std::lock_guard guard(m_lock);
        --m_lentCount;
        throw;
    }
}

void TextEnginePool::makeReady(int count) {
    const std::lock_guard guard(m_lock);
    if (m_stopping) {
        return;
    }
    m_lent = true;
    if (m_readying && !m_readierRaised) {
        m_readierRaised = true;
        if (m_readierThread != 0) {
            runAtOrdinaryPriority(m_readierThread);
        }
    }
    // Makers that have counted themselves out have ended or are ending: these joins only see it.
    if (m_making == 0) {
        for (std::thread& maker : m_makers) {
            maker.join();
        }
        m_makers.clear();
    }
    const int existing = int(m_idle.size()) + m_lentCount + m_making + (m_readying ? 1 : 0);
    for (int i = existing; i < count; ++i) {
        ++m_making;
        m_makers.emplace_back([this] {
            // Starts once every maker is started: the first to load the engine library holds the
            // process's loader lock, which starting a thread waits for, and the reading waits here.
            std::shared_ptr<const std::string> languageData;
            {
                const std::lock_guard started(m_lock);
                countMakingThread();
                languageData = m_languageData;
            }
            TextEngine engine;
            try {
                if (!m_stopping) {
                    engine = newEngine(languageData);
                }
            } catch (const TextRecognitionError&) {
                // A reading that waits for it makes its own, which reports what is missing.
            }
            // Handed in before it stops counting as coming, so a reading waiting for it never
            // sees neither.
            if (engine) {
                keepLanguageData(std::move(languageData));
                returnEngine(std::move(engine), false);
            }
            const std::lock_guard guard(m_lock);
            uncountMakingThread();
            --m_making;
            m_changed.notify_all();
        });
    }
}

void TextEnginePool::countMakingThread() {
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0) {
        m_makingClocks.push_back(clock);
    }
}

void TextEnginePool::uncountMakingThread() {
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) == 0) {
        std::erase(m_makingClocks, clock);
        m_madeTime += threadProcessorTime();
    }
}

std::chrono::nanoseconds TextEnginePool::makingProcessorTime() {
    // A thread's clock is read only while it is counted, so never after the thread has ended.
    const std::lock_guard guard(m_lock);
    std::chrono::nanoseconds total = m_madeTime;
    for (const clockid_t clock : m_makingClocks) {
        total += processorTimeOf(clock);
    }
    return total;
}

int TextEnginePool::idleCount() {
    const std::lock_guard guard(m_lock);
    return int(m_idle.size());
}

namespace {

// The language the engines read, and the name of its data in the engine's data folder.
constexpr const char* engineLanguage = "eng";

} // namespace

TextEngine TextEnginePool::newEngine(std::shared_ptr<const std::string>& languageData) {
    if (languageData) {
        if (TextEngine engine = engineFrom(languageData.get())) {
            return engine;
        }
    }
    TextEngine engine = engineFrom(nullptr);
    if (!engine) {
        throw TextRecognitionError("Text recognition needs its English language data (the Debian "
                                   "package tesseract-ocr-eng), which is not installed.");
    }
    std::optional<std::string> kept = languageDataWithoutWordListsBeside(*engine, engineLanguage);
    languageData = kept ? std::make_shared<const std::string>(std::move(*kept)) : nullptr;
    return engine;
}

TextEngine TextEnginePool::engineFrom(const std::string* languageData) {
    const TextEngineLibrary& library = TextEngineLibrary::loaded();
    TextEngine engine(library.create());
    // The engine's own messages would reach the terminal; the program reports what matters.
    library.setVariable(engine.get(), "debug_file", "/dev/null");
    // Lines are returned as they stand on screen: the engine's word lists would "correct" names,
    // addresses and code towards dictionary words. The line reader takes its own list from
    // `lstm_use_matrix` alone, and leaving it out also makes an engine quicker to start.
    std::array<const char*, 3> names{"load_system_dawg", "load_freq_dawg", "lstm_use_matrix"};
    std::array<const char*, 3> values{"0", "0", "0"};
    const auto variables = const_cast<char**>(names.data());
    const auto variableValues = const_cast<char**>(values.data());
    const int failed =
        languageData != nullptr
            ? library.initFromMemory(engine.get(), languageData->data(), int(languageData->size()),
                                     engineLanguage, tesseract::OEM_LSTM_ONLY, nullptr, 0, variables,
                                     variableValues, names.size(), 0)
            : library.init(engine.get(), nullptr, engineLanguage, tesseract::OEM_LSTM_ONLY, nullptr, 0,
                           variables, variableValues, names.size(), 0);
    if (failed != 0) {
        return nullptr;
    }
    library.setVariable(engine.get(), "debug_file", "/dev/null");
    return engine;
}

void TextEnginePool::makeOneReadyAhead(
    const std::function<void(tesseract::TessBaseAPI&, const std::function<bool()>&)>& prepare) {
    const std::lock_guard guard(m_lock);
    // A reading under way has its engines, which stay idle after it.
    if (m_stopping || m_readying || !m_idle.empty() || m_making > 0 || m_lentCount > 0) {
        return;
    }
    // The last readier has counted itself out, so this join only sees it end.
    if (m_readier.joinable()) {
        m_readier.join();
    }
    m_readying = true;
    m_readierRaised = false;
    m_lent = false;
    m_readier = std::thread([this, prepare] {
        std::shared_ptr<const std::string> languageData;
        {
            const std::lock_guard guard(m_lock);
            m_readierThread = gettid();
            countMakingThread();
            languageData = m_languageData;
        }
        // The engine's library is loaded at ordinary priority: loading holds the process's loader
        // lock, which the GUI thread waits for when it next starts a thread. Held by a thread that a
        // busy machine gives no time, it would freeze the window, and a quit, for minutes.
        try {
            TextEngineLibrary::loaded();
        } catch (const TextRecognitionError&) {
            // The reading itself reports what is missing.
        }
        runAtLowestPriority();
        // A stop or a reading that came meanwhile found the thread not yet lowered.
        if (m_stopping || m_readierRaised) {
            runAtOrdinaryPriority(0);
        }
        TextEngine engine;
        try {
            if (!m_stopping) {
                engine = newEngine(languageData);
            }
        } catch (const TextRecognitionError&) {
            // The reading itself reports what is missing.
        }
        if (engine && prepare && !m_stopping) {
            prepare(*engine, [this] { return m_stopping.load(); });
        }
        // Its work done, the thread takes the pool's lock at ordinary priority: the GUI thread takes
        // that lock too, and would wait as long as a busy machine gives the lowest priority no time.
        // The reaper it may start runs at ordinary priority too.
        runAtOrdinaryPriority(0);
        if (engine) {
            keepLanguageData(std::move(languageData));
            returnEngine(std::move(engine), false);
        }
        const std::lock_guard guard(m_lock);
        uncountMakingThread();
        m_readying = false;
        m_readierThread = 0;
        m_changed.notify_all();
    });
}
