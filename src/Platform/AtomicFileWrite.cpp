#include "Platform/AtomicFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Qt reports a write that stopped part way (a full disk, a size limit) with no reason; the write
// of the rest then fails with the system's own.
std::optional<QString> writeAll(QFileDevice& file, const QList<QByteArray>& pieces) {
    if (!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    for (const QByteArray& bytes : pieces) {
        const char* data = bytes.constData();
        qint64 remaining = bytes.size();
        while (remaining > 0) {
            errno = 0;
            const qint64 written = file.write(data, remaining);
            if (written <= 0) {
                const int error = errno;
                return file.error() != QFileDevice::NoError || error == 0 ? file.errorString()
                                                                          : systemReason(error);
            }
            data += written;
            remaining -= written;
        }
    }
    if (!file.flush()) {
        return file.errorString();
    }
    return std::nullopt;
}

// Makes the file's bytes durable before it replaces the old one, so that a crash right after the
// swap never leaves an empty file behind. Files that cannot be synced (some special file systems)
// are written anyway.
std::optional<QString> syncToDisk(int descriptor) {
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        return systemReason(errno);
    }
    return std::nullopt;
}

// The rename itself becomes durable once the folder's entry is on disk.
void syncFolder(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Writes a new file beside the path and renames it over the entry: rename() replaces a link, a pipe
// or a file alike and never follows a link.
std::optional<QString> replaceEntry(const QString& path, const QList<QByteArray>& bytes) {
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        return file.errorString();
    }
    std::optional<QString> error = writeAll(file, bytes);
    if (!error) {
        error = syncToDisk(file.handle());
    }
    if (error) {
        return error;
    }
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        return systemReason(errno);
    }
    file.setAutoRemove(false);
    syncFolder(path);
    return std::nullopt;
}

} // namespace

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                           AtomicWriteTarget target) {
    return writeFileAtomically(path, QList<QByteArray>{bytes}, target);
}

std::optional<QString> writeFileAtomically(const QString& path, const QList<QByteArray>& bytes,
                                           AtomicWriteTarget target) {
    if (target == AtomicWriteTarget::replaceEntry) {
        return replaceEntry(path, bytes);
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        if (target == AtomicWriteTarget::followLinksRefuseStreams) {
            return QStringLiteral("Not a regular file");
        }
        QFile special(path);
        if (std::optional<QString> error = writeAll(special, bytes)) {
            return error;
        }
        special.close();
        if (special.error() != QFileDevice::NoError) {
            return special.errorString();
        }
        return std::nullopt;
    }
    QSaveFile file(path);
    std::optional<QString> error = writeAll(file, bytes);
    if (!error) {
        error = syncToDisk(file.handle());
    }
    if (error) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    syncFolder(path);
    return std::nullopt;
}
