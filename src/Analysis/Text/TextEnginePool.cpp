#include "Analysis/Text/TextEnginePool.h"

#include "Analysis/Image/ImageEngineError.h"
#include "Analysis/Text/TextEngineLibrary.h"
#include "Analysis/Text/TextRecognizer.h"
#include "Platform/FreedMemoryReturn.h"

#include <array>
#include <tbb/task_arena.h>

void TextEngineDeleter::operator()(tesseract::TessBaseAPI* engine) const {
    TextEngineLibrary::loaded().destroy(engine);
}

TextEnginePool::Lease::Lease(TextEnginePool& pool, TextEngine engine)
    : m_pool(&pool), m_engine(std::move(engine)) {}

TextEnginePool::Lease::~Lease() {
    if (m_engine) {
        TextEngineLibrary::loaded().clear(m_engine.get());
        m_pool->returnEngine(std::move(m_engine));
    }
}

void TextEnginePool::returnEngine(TextEngine engine) {
    const std::lock_guard guard(m_lock);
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
        guard.unlock();
        {
            // The engines' networks are many small blocks, and a reading leaves the top of each
            // reading thread's heap large: hand them back to the system.
            const FreedMemoryReturn returned;
            unused.clear();
        }
        guard.lock();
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
    }
    // The starters first: one that ends hands its engine back, which would start a reaper.
    for (std::thread& starter : m_starters) {
        starter.join();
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
    return m_changed.wait_for(guard, limit, [this] { return m_starting == 0; });
}

TextEnginePool::Lease TextEnginePool::lease() {
    {
        std::unique_lock guard(m_lock);
        // An engine that is being started comes sooner than one started here beside it.
        ++m_waiting;
        m_changed.wait(guard, [this] { return m_stopping || !m_idle.empty() || m_starting == 0; });
        --m_waiting;
        m_lent = true;
        if (m_stopping) {
            throw ImageEngineCancelled();
        }
        if (!m_idle.empty()) {
            TextEngine engine = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(engine));
        }
    }
    return Lease(*this, newEngine());
}

TextEngine TextEnginePool::newEngine() const {
    const TextEngineLibrary& library = TextEngineLibrary::loaded();
    TextEngine engine(library.create());
    // The engine's own messages would reach the terminal; the program reports what matters.
    library.setVariable(engine.get(), "debug_file", "/dev/null");
    // Lines are returned as they stand on screen: the engine's word lists would "correct" names,
    // addresses and code towards dictionary words. The line reader takes its own list from
    // `lstm_use_matrix` alone, and leaving it out also makes an engine quicker to start.
    std::array<const char*, 3> names{"load_system_dawg", "load_freq_dawg", "lstm_use_matrix"};
    std::array<const char*, 3> values{"0", "0", "0"};
    if (library.init(engine.get(), nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0,
                     const_cast<char**>(names.data()), const_cast<char**>(values.data()), names.size(),
                     0) != 0) {
        throw TextRecognitionError("Text recognition needs its English language data (the Debian "
                                   "package tesseract-ocr-eng), which is not installed.");
    }
    library.setVariable(engine.get(), "debug_file", "/dev/null");
    return engine;
}

void TextEnginePool::startEnginesAhead(const std::function<void(tesseract::TessBaseAPI&)>& prepare) {
    const std::lock_guard guard(m_lock);
    if (m_stopping || m_starting > 0) {
        return;
    }
    // Every thread of the last start has counted itself out, so these joins only see them end.
    for (std::thread& starter : m_starters) {
        starter.join();
    }
    m_starters.clear();
    const size_t wanted = size_t(tbb::this_task_arena::max_concurrency());
    if (m_idle.size() < wanted) {
        m_lent = false;
    }
    for (size_t i = m_idle.size(); i < wanted; ++i) {
        ++m_starting;
        m_starters.emplace_back([this, prepare] { startOne(prepare); });
    }
}

void TextEnginePool::startOne(const std::function<void(tesseract::TessBaseAPI&)>& prepare) {
    TextEngine engine;
    try {
        if (!m_stopping) {
            engine = newEngine();
        }
    } catch (const TextRecognitionError&) {
        // The reading itself reports what is missing.
    }
    bool awaited = false;
    {
        const std::lock_guard guard(m_lock);
        awaited = m_waiting > 0;
    }
    // A reading that waits takes the engine as it is: its first line prepares it as well.
    if (engine && prepare && !awaited && !m_stopping) {
        prepare(*engine);
    }
    if (engine) {
        returnEngine(std::move(engine));
    }
    const std::lock_guard guard(m_lock);
    --m_starting;
    m_changed.notify_all();
}
