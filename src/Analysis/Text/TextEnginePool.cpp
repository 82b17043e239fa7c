#include "Analysis/Text/TextEnginePool.h"

#include "Analysis/Text/TextEngineLibrary.h"
#include "Analysis/Text/TextRecognizer.h"

#include <array>
#include <malloc.h>

void TextEngineDeleter::operator()(tesseract::TessBaseAPI* engine) const {
    TextEngineLibrary::loaded().destroy(engine);
}

TextEnginePool::Lease::Lease(TextEnginePool& pool, TextEngine engine)
    : m_pool(&pool), m_engine(std::move(engine)) {}

TextEnginePool::Lease::~Lease() {
    if (m_engine) {
        TextEngineLibrary::loaded().clear(m_engine.get());
        const std::lock_guard guard(m_pool->m_lock);
        m_pool->m_idle.push_back(std::move(m_engine));
    }
}

TextEnginePool& TextEnginePool::shared() {
    static TextEnginePool pool;
    return pool;
}

TextEnginePool::~TextEnginePool() = default;

TextEnginePool::Lease TextEnginePool::lease() {
    {
        const std::lock_guard guard(m_lock);
        if (!m_idle.empty()) {
            TextEngine engine = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(engine));
        }
    }
    const TextEngineLibrary& library = TextEngineLibrary::loaded();
    TextEngine engine(library.create());
    // The engine's own messages would reach the terminal; the program reports what matters.
    library.setVariable(engine.get(), "debug_file", "/dev/null");
    // Lines are returned as they stand on screen: the engine's word lists would "correct" names,
    // addresses and code towards dictionary words.
    std::array<const char*, 2> names{"load_system_dawg", "load_freq_dawg"};
    std::array<const char*, 2> values{"0", "0"};
    if (library.init(engine.get(), nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0,
                     const_cast<char**>(names.data()), const_cast<char**>(values.data()), names.size(),
                     0) != 0) {
        throw TextRecognitionError("Text recognition needs its English language data (the Debian "
                                   "package tesseract-ocr-eng), which is not installed.");
    }
    library.setVariable(engine.get(), "debug_file", "/dev/null");
    return Lease(*this, std::move(engine));
}

void TextEnginePool::keepAtMost(size_t count) {
    std::vector<TextEngine> surplus;
    {
        const std::lock_guard guard(m_lock);
        while (m_idle.size() > count) {
            surplus.push_back(std::move(m_idle.back()));
            m_idle.pop_back();
        }
    }
    if (!surplus.empty()) {
        surplus.clear();
        // The engines' networks are many small blocks: hand the freed pages back to the system.
        malloc_trim(0);
    }
}
