#include "Document/Element/SharedPictures.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

struct SharedPictureTable {
    std::mutex lock;
    QMultiHash<size_t, QImage> byPixels;
};

SharedPictureTable& table() {
    static SharedPictureTable shared;
    return shared;
}

// The bytes of a row that hold pixels, without the padding at its end.
qsizetype rowBytes(const QImage& picture) {
    return (qsizetype(picture.width()) * picture.depth() + 7) / 8;
}

size_t pixelHash(const QImage& picture) {
    size_t seed =
        qHashMulti(0, picture.width(), picture.height(), int(picture.format()), picture.devicePixelRatio());
    const qsizetype bytes = rowBytes(picture);
    for (int y = 0; y < picture.height(); ++y) {
        seed = qHashBits(picture.constScanLine(y), size_t(bytes), seed);
    }
    return seed;
}

bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.devicePixelRatio() != b.devicePixelRatio() ||
        a.colorTable() != b.colorTable()) {
        return false;
    }
    const qsizetype bytes = rowBytes(a);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(bytes)) != 0) {
            return false;
        }
    }
    return true;
}

// Lets go of the pictures that only the table still holds. Called with the lock held.
void forgetUnheld(QMultiHash<size_t, QImage>& byPixels) {
    for (auto it = byPixels.begin(); it != byPixels.end();) {
        it = it->isDetached() ? byPixels.erase(it) : std::next(it);
    }
}

} // namespace

QImage sharedPicture(const QImage& picture) {
    if (picture.isNull()) {
        return picture;
    }
    const size_t key = pixelHash(picture);
    SharedPictureTable& shared = table();
    // Pixels are compared outside the lock: comparing two large screenshots takes milliseconds,
    // and the GUI thread takes the lock for every picture it places.
    QList<QImage> compared;
    for (;;) {
        QList<QImage> candidates;
        {
            const std::lock_guard<std::mutex> guard(shared.lock);
            forgetUnheld(shared.byPixels);
            for (auto it = shared.byPixels.constFind(key); it != shared.byPixels.cend() && it.key() == key;
                 ++it) {
                if (it->cacheKey() == picture.cacheKey()) {
                    return *it;
                }
                const bool seen =
                    std::any_of(compared.cbegin(), compared.cend(), [&it](const QImage& earlier) {
                        return earlier.cacheKey() == it->cacheKey();
                    });
                if (!seen) {
                    candidates.append(*it);
                }
            }
            // Nothing new to compare since the last look: this picture is the first of its pixels.
            if (candidates.isEmpty()) {
                shared.byPixels.insert(key, picture);
                return picture;
            }
        }
        // Held here, so a match stays in the table however long the comparison takes.
        for (const QImage& candidate : candidates) {
            if (samePixels(candidate, picture)) {
                return candidate;
            }
        }
        compared.append(candidates);
    }
}

int sharedPictureCount() {
    SharedPictureTable& shared = table();
    const std::lock_guard<std::mutex> guard(shared.lock);
    forgetUnheld(shared.byPixels);
    return int(shared.byPixels.size());
}
