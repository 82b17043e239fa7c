#include "Analysis/Text/TextEnginePool.h"

#include "Analysis/Text/TextRecognizer.h"

#include <tesseract/baseapi.h>

TextEnginePool::Lease::Lease(TextEnginePool& pool, std::unique_ptr<tesseract::TessBaseAPI> engine)
    : m_pool(&pool), m_engine(std::move(engine)) {}

TextEnginePool::Lease::~Lease() {
    if (m_engine) {
        m_engine->Clear();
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
            std::unique_ptr<tesseract::TessBaseAPI> engine = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(engine));
        }
    }
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // The engine's own messages would reach the terminal; the program reports what matters.
    engine->SetVariable("debug_file", "/dev/null");
    if (engine->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        throw TextRecognitionError("Text recognition needs its English language data (the Debian "
                                   "package tesseract-ocr-eng), which is not installed.");
    }
    engine->SetVariable("debug_file", "/dev/null");
    return Lease(*this, std::move(engine));
}
