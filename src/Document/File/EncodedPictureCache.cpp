#include "Document/File/EncodedPictureCache.h"

#include "Document/File/PictureCodec.h"

#include <QList>
#include <mutex>

namespace {

constexpr qint64 capacityBytes = qint64(64) << 20;

struct EncodedPicture {
    qint64 pictureKey = 0;
    QString base64;
};

struct EncodedPictures {
    std::mutex lock;
    // Most recently used last.
    QList<EncodedPicture> entries;
    qint64 bytes = 0;
};

EncodedPictures& encodedPictures() {
    static EncodedPictures shared;
    return shared;
}

qint64 bytesOf(const QString& text) {
    return qint64(text.size()) * qint64(sizeof(QChar));
}

} // namespace

QString base64PngOf(const QImage& picture) {
    EncodedPictures& cache = encodedPictures();
    const qint64 key = picture.cacheKey();
    {
        const std::lock_guard<std::mutex> guard(cache.lock);
        for (qsizetype i = cache.entries.size() - 1; i >= 0; --i) {
            if (cache.entries[i].pictureKey == key) {
                cache.entries.move(i, cache.entries.size() - 1);
                return cache.entries.last().base64;
            }
        }
    }
    const QByteArray png = encodePng(picture);
    if (png.isEmpty()) {
        return {};
    }
    const QString base64 = QString::fromLatin1(png.toBase64());
    const std::lock_guard<std::mutex> guard(cache.lock);
    if (bytesOf(base64) <= capacityBytes) {
        cache.entries.append({key, base64});
        cache.bytes += bytesOf(base64);
        while (cache.bytes > capacityBytes) {
            cache.bytes -= bytesOf(cache.entries.first().base64);
            cache.entries.removeFirst();
        }
    }
    return base64;
}
