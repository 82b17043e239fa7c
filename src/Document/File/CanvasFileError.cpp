/*
 * Builds the exceptions thrown when a canvas file cannot be read or written, each pairing a kind
 * that code can test with a full sentence for the user. The constructor is private, so errors are
 * made through the named functions.
 */
#include "Document/File/CanvasFileError.h"

// The text is kept twice: what() returns it as UTF-8 for generic handlers, and message() returns
// the QString.
CanvasFileError::CanvasFileError(Kind kind, const QString& message, std::optional<long long> version,
                                 const QString& detail)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_version(version),
      m_detail(detail) {}

CanvasFileError CanvasFileError::newerFormat(long long version) {
    return CanvasFileError(
        Kind::newerFormat,
        QStringLiteral("This file was saved by a newer Vistrola (format %1) and can\u2019t be "
                       "opened here.")
            .arg(version),
        version);
}

CanvasFileError CanvasFileError::unreadableImage() {
    return CanvasFileError(Kind::unreadableImage, QStringLiteral("An image in this file could not be read."));
}

// The detail is also stored apart from its sentence, so that CanvasFile::jsonPieces can put the
// bare reason into its own message.
CanvasFileError CanvasFileError::damaged(const QString& detail) {
    return CanvasFileError(Kind::damaged,
                           QStringLiteral("This file is not a readable canvas: %1").arg(detail), std::nullopt,
                           detail);
}

CanvasFileError CanvasFileError::unwritable(const QString& detail) {
    return CanvasFileError(Kind::unwritable, QStringLiteral("The canvas could not be saved: %1").arg(detail),
                           std::nullopt, detail);
}
