#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

// Asked by an image engine at each of its checkpoints; true stops the work there.
using CancelCheck = std::function<bool()>;

// Thrown by an image engine that was cancelled at a checkpoint: no picture comes out.
class ImageEngineCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// Throws ImageEngineCancelled when `isCancelled` says so; an empty check never cancels.
inline void checkpoint(const CancelCheck& isCancelled) {
    if (isCancelled && isCancelled()) {
        throw ImageEngineCancelled();
    }
}

// A failure of one image engine: which one (`Failure`, an enumeration of that engine whose
// `failureMessage` is found beside it) with the message the user is shown as `what()`.
template <typename Failure> class ImageEngineError : public std::runtime_error {
public:
    explicit ImageEngineError(Failure failure)
        : std::runtime_error(failureMessage(failure).toStdString()), m_failure(failure) {}

    Failure failure() const { return m_failure; }
    QString message() const { return QString::fromStdString(what()); }

private:
    Failure m_failure;
};
