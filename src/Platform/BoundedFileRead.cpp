#include "Platform/BoundedFileRead.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Streams { refuse, read };

FileReadRefusal refusalForOpenError(int error) {
    return error == ENOENT || error == ENOTDIR ? FileReadRefusal::missing : FileReadRefusal::unreadable;
}

std::optional<QByteArray> refuse(FileReadRefusal reason, FileReadRefusal* why) {
    if (why != nullptr) {
        *why = reason;
    }
    return std::nullopt;
}

// Opens without waiting: O_NONBLOCK keeps open() of a pipe with no writer from blocking, and the
// descriptor's own kind is checked, so a file swapped for a pipe after the first look is caught.
int openForReading(const QString& path, Streams streams, FileReadRefusal* why) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        refuse(refusalForOpenError(errno), why);
        return -1;
    }
    if (S_ISDIR(status.st_mode) || (streams == Streams::refuse && !S_ISREG(status.st_mode))) {
        refuse(FileReadRefusal::notARegularFile, why);
        return -1;
    }
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY |
                                                        (streams == Streams::refuse ? O_NONBLOCK : 0));
    if (descriptor < 0) {
        refuse(refusalForOpenError(errno), why);
        return -1;
    }
    if (streams == Streams::refuse) {
        if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(descriptor);
            refuse(FileReadRefusal::notARegularFile, why);
            return -1;
        }
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    }
    return descriptor;
}

std::optional<QByteArray> readWithin(const QString& path, qint64 maxBytes, Streams streams,
                                     FileReadRefusal* why) {
    const int descriptor = openForReading(path, streams, why);
    if (descriptor < 0) {
        return std::nullopt;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuse(FileReadRefusal::unreadable, why);
    }
    if (file.size() > maxBytes) {
        return refuse(FileReadRefusal::tooLarge, why);
    }
    constexpr qint64 chunkBytes = qint64(1) << 20;
    QByteArray bytes;
    // In pieces, so that a file growing while it is read, or a stream of unknown size, still stops
    // one byte past the limit.
    for (;;) {
        const QByteArray chunk = file.read(std::min(chunkBytes, maxBytes + 1 - bytes.size()));
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
        if (bytes.size() > maxBytes) {
            return refuse(FileReadRefusal::tooLarge, why);
        }
    }
    if (file.error() != QFileDevice::NoError) {
        return refuse(FileReadRefusal::unreadable, why);
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> readFileWithin(const QString& path, qint64 maxBytes, FileReadRefusal* why) {
    return readWithin(path, maxBytes, Streams::refuse, why);
}

std::optional<QByteArray> readFileOrStreamWithin(const QString& path, qint64 maxBytes, FileReadRefusal* why) {
    return readWithin(path, maxBytes, Streams::read, why);
}

bool isRegularFileWithin(const QString& path, qint64 maxBytes) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_size <= maxBytes;
}
