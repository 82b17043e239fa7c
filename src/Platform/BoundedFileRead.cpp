#include "Platform/BoundedFileRead.h"

#include <QFile>
#include <algorithm>

std::optional<QByteArray> readFileWithin(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) {
        return std::nullopt;
    }
    constexpr qint64 chunkBytes = qint64(1) << 20;
    QByteArray bytes;
    // In pieces, so that a pipe without a known size still stops one byte past the limit.
    for (;;) {
        const QByteArray chunk = file.read(std::min(chunkBytes, maxBytes + 1 - bytes.size()));
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
        if (bytes.size() > maxBytes) {
            return std::nullopt;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}
