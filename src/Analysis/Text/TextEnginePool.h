#pragma once

#include <memory>
#include <mutex>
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
// loading one costs far more than a line takes to read, so they are kept for the next call.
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

    // Deletes idle engines beyond `count`, so that memory taken for one reading in parallel goes
    // back once it is done.
    void keepAtMost(size_t count);

private:
    std::mutex m_lock;
    std::vector<TextEngine> m_idle;
};
