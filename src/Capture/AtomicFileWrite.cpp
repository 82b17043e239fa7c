/*
 * Writes bytes so that a regular file is either replaced whole or left as it was, through
 * QSaveFile; the result is empty on success and the error text otherwise.
 */
#include "Capture/AtomicFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

template <typename File> std::optional<QString> writeAll(File& file, const QByteArray& bytes) {
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return file.errorString();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // A device or pipe, such as /dev/null, is written directly, since committing would put a
    // regular file in its place.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile special(path);
        if (std::optional<QString> error = writeAll(special, bytes)) {
            return error;
        }
        // Closing flushes buffered bytes, so a late write error shows only afterwards.
        special.close();
        if (special.error() != QFileDevice::NoError) {
            return special.errorString();
        }
        return std::nullopt;
    }
    QSaveFile file(path);
    if (std::optional<QString> error = writeAll(file, bytes)) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}
