#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// Why a canvas file could not be read or written, with the message the user sees.
class CanvasFileError : public std::runtime_error {
public:
    enum class Kind {
        newerFormat,     // written by a newer version of the format
        unreadableImage, // a picture that does not decode or cannot be encoded
        damaged,         // not JSON, a missing or wrong value, a value out of its range
        unwritable,      // a value that cannot be stored (a number that is not finite)
    };

    static CanvasFileError newerFormat(long long version);
    static CanvasFileError unreadableImage();
    static CanvasFileError damaged(const QString& detail);
    static CanvasFileError unwritable(const QString& detail);

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // For `damaged` and `unwritable`: what is wrong, without the sentence around it.
    QString detail() const { return m_detail; }
    // The file's version, for `newerFormat`.
    std::optional<long long> version() const { return m_version; }

private:
    CanvasFileError(Kind kind, const QString& message, std::optional<long long> version = std::nullopt,
                    const QString& detail = QString());

    Kind m_kind;
    QString m_message;
    std::optional<long long> m_version;
    QString m_detail;
};
