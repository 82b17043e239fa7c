#include "Platform/BoundedFileRead.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Streams { refuse, read };

// Memory for a file of `size` bytes, to be written once, whole. From 16 MiB on it is asked for in
// 2 MiB pages where the kernel hands them out on request: a file of hundreds of megabytes then
// costs a few hundred page faults instead of tens of thousands, which on a virtual machine took
// longer than the read itself (a 250 MB recovery file: 1.3 s of processor time against 0.2 s).
QByteArray memoryForFile(qint64 size) {
    QByteArray bytes(std::max<qint64>(size, 0), Qt::Uninitialized);
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (start + std::uintptr_t(bytes.size())) & ~(hugePage - 1);
    if (bytes.size() >= (qint64(16) << 20) && end > first) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#endif
    return bytes;
}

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
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuse(FileReadRefusal::unreadable, why);
    }
    if (file.size() > maxBytes) {
        return refuse(FileReadRefusal::tooLarge, why);
    }
    // As much as the file holds now straight into memory of its size: hundreds of megabytes are
    // copied once, not piece by piece into memory that grows.
    QByteArray bytes = memoryForFile(file.size());
    qint64 got = 0;
    while (got < bytes.size()) {
        const qint64 read = file.read(bytes.data() + got, bytes.size() - got);
        if (read <= 0) {
            break;
        }
        got += read;
    }
    bytes.truncate(got);
    constexpr qint64 chunkBytes = qint64(1) << 20;
    // Then in pieces, so that a file growing while it is read, or a stream of unknown size, still
    // stops one byte past the limit.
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
