#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <mutex>

// Cropped parts of pictures, so that every repaint, magnifier, redaction, recognition and rebalance
// of a cropped picture does not cut it again. An entry is found by the picture's data
// (`QImage::cacheKey`, never reused for other pixels) and the exact crop numbers, so a changed crop
// or a replaced picture misses. Holds at most `capacityBytes` of pixels, dropping the least recently
// used parts first; the memory-pressure purge empties it. Safe to use from any thread.
class CroppedPictureCache {
public:
    static constexpr qint64 defaultCapacityBytes = qint64(128) << 20;

    static CroppedPictureCache& shared();

    explicit CroppedPictureCache(qint64 capacityBytes = defaultCapacityBytes);

    // The part of `picture` inside the unit rectangle `crop` (see cropImage): the same image for the
    // same picture and crop while it stays cached; null when the crop keeps no pixels, which is not
    // kept.
    QImage cropped(const QImage& picture, const QRectF& crop);
    void purge();
    qsizetype count() const;
    qint64 bytes() const;

private:
    struct Entry {
        qint64 pictureKey = 0;
        QRectF crop;
        QImage part;
    };

    mutable std::mutex m_lock;
    // Most recently used last.
    QList<Entry> m_entries;
    qint64 m_bytes = 0;
    qint64 m_capacityBytes = 0;
};

// The shared cache's part of `picture` for `crop`.
QImage cachedCroppedImage(const QImage& picture, const QRectF& crop);
