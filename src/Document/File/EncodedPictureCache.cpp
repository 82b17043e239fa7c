#include "Document/File/EncodedPictureCache.h"

#include "Document/File/PictureCodec.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <mutex>

namespace {

constexpr qint64 capacityBytes = qint64(64) << 20;
// Lengths of texts long dropped: a few bytes each, forgotten all at once past this many pictures.
constexpr qsizetype rememberedSizes = 100000;

struct EncodedPicture {
    qint64 pictureKey = 0;
    QByteArray text;
};

struct EncodedPictures {
    std::mutex lock;
    // Most recently used last.
    QList<EncodedPicture> entries;
    qint64 bytes = 0;
    QHash<qint64, qint64> sizes;
};

EncodedPictures& encodedPictures() {
    static EncodedPictures shared;
    return shared;
}

// The base64 sextet of value 63 is "/", which the file writes as two characters.
qint64 slashesInBase64Of(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qint64 slashes = 0;
    qsizetype i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned int group = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        slashes += ((group >> 18) & 63) == 63;
        slashes += ((group >> 12) & 63) == 63;
        slashes += ((group >> 6) & 63) == 63;
        slashes += (group & 63) == 63;
    }
    if (i < size) {
        // One or two bytes left: their sextets, zero-filled, before the padding.
        const unsigned int group =
            (unsigned(data[i]) << 16) | (i + 1 < size ? unsigned(data[i + 1]) << 8 : 0);
        slashes += ((group >> 18) & 63) == 63;
        slashes += ((group >> 12) & 63) == 63;
        if (i + 1 < size) {
            slashes += ((group >> 6) & 63) == 63;
        }
    }
    return slashes;
}

qint64 base64Size(qint64 bytes) {
    return (bytes + 2) / 3 * 4;
}

} // namespace

QByteArray storedBytesText(const QByteArray& bytes) {
    QByteArray text = bytes.toBase64();
    text.replace("/", "\\/");
    return text;
}

qint64 storedBytesTextSize(const QByteArray& bytes) {
    return base64Size(bytes.size()) + slashesInBase64Of(bytes);
}

QByteArray storedPngText(const QImage& picture) {
    EncodedPictures& cache = encodedPictures();
    const qint64 key = picture.cacheKey();
    {
        const std::lock_guard<std::mutex> guard(cache.lock);
        for (qsizetype i = cache.entries.size() - 1; i >= 0; --i) {
            if (cache.entries[i].pictureKey == key) {
                cache.entries.move(i, cache.entries.size() - 1);
                return cache.entries.last().text;
            }
        }
    }
    const QByteArray png = encodePng(picture);
    if (png.isEmpty()) {
        return {};
    }
    const QByteArray text = storedBytesText(png);
    const std::lock_guard<std::mutex> guard(cache.lock);
    if (cache.sizes.size() >= rememberedSizes) {
        cache.sizes.clear();
    }
    cache.sizes.insert(key, text.size());
    if (text.size() <= capacityBytes) {
        cache.entries.append({key, text});
        cache.bytes += text.size();
        while (cache.bytes > capacityBytes) {
            cache.bytes -= cache.entries.first().text.size();
            cache.entries.removeFirst();
        }
    }
    return text;
}

std::optional<qint64> knownStoredPngTextSize(const QImage& picture) {
    EncodedPictures& cache = encodedPictures();
    const std::lock_guard<std::mutex> guard(cache.lock);
    const auto found = cache.sizes.constFind(picture.cacheKey());
    if (found == cache.sizes.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

qint64 storedPngTextSize(const QImage& picture) {
    if (const std::optional<qint64> known = knownStoredPngTextSize(picture)) {
        return *known;
    }
    return storedPngText(picture).size();
}

qint64 storedPngTextSizeBound(const QImage& picture) {
    if (picture.isNull()) {
        return 0;
    }
    // Rows of at most 16 bits a channel behind a filter byte, deflated (stored blocks at worst:
    // a few bytes per block), in chunks with their own headers, plus the header chunks and the
    // picture's texts.
    const qint64 bytesPerPixel = std::max(4, picture.depth() / 8);
    const qint64 rows = qint64(picture.height()) * (1 + qint64(picture.width()) * bytesPerPixel);
    qint64 texts = 0;
    for (const QString& key : picture.textKeys()) {
        texts += 64 + 4 * (key.size() + picture.text(key).size());
    }
    const qint64 png = rows + rows / 128 + 4096 + texts;
    // Every base64 character could be a "/", written as two.
    return 2 * base64Size(png);
}

bool measureBeforePlacing(const QList<QImage>& pictures) {
    constexpr qint64 large = qint64(8) << 20;
    return pictures.size() > 1 && std::any_of(pictures.begin(), pictures.end(), [](const QImage& picture) {
               return storedPngTextSizeBound(picture) > large && !knownStoredPngTextSize(picture);
           });
}
