/*
 * Keeps cut picture parts in a list ordered by use, under one mutex. A lookup moves its hit to the
 * end; a miss cuts the part without the lock, checks the list again and appends it, then drops
 * entries from the front until the total fits the capacity.
 */
#include "Document/Element/CroppedPictureCache.h"

#include "Document/Element/CropGeometry.h"

namespace {

// The exact numbers, not the rectangle's fuzzy equality: a crop a hair different is another part.
bool sameCrop(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

CroppedPictureCache& CroppedPictureCache::shared() {
    static CroppedPictureCache cache;
    return cache;
}

CroppedPictureCache::CroppedPictureCache(qint64 capacityBytes) : m_capacityBytes(capacityBytes) {}

QImage CroppedPictureCache::cropped(const QImage& picture, const QRectF& crop) {
    if (picture.isNull()) {
        return {};
    }
    const qint64 key = picture.cacheKey();
    {
        std::lock_guard lock(m_lock);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].pictureKey == key && sameCrop(m_entries[i].crop, crop)) {
                // Moving the hit to the end marks it as most recently used, as eviction takes from
                // the front.
                m_entries.move(i, m_entries.size() - 1);
                return m_entries.last().part;
            }
        }
    }
    // Cut outside the lock: other threads keep finding their parts meanwhile.
    const QImage part = cropImage(picture, crop);
    const qint64 size = part.sizeInBytes();
    // A part larger than the whole capacity is handed out unkept; storing it would push out the
    // other entries and then itself.
    if (part.isNull() || size > m_capacityBytes) {
        return part;
    }
    std::lock_guard lock(m_lock);
    // Another thread may have stored the same part while this one was cutting. Returning that one
    // avoids a duplicate entry and counting its bytes twice.
    for (const Entry& entry : m_entries) {
        if (entry.pictureKey == key && sameCrop(entry.crop, crop)) {
            return entry.part;
        }
    }
    m_entries.append(Entry{key, crop, part});
    m_bytes += size;
    // m_bytes is the sum over the entries, and the new part fits by itself, so the loop ends
    // before reaching it.
    while (m_bytes > m_capacityBytes) {
        m_bytes -= m_entries.first().part.sizeInBytes();
        m_entries.removeFirst();
    }
    return part;
}

void CroppedPictureCache::purge() {
    std::lock_guard lock(m_lock);
    m_entries.clear();
    m_bytes = 0;
}

qsizetype CroppedPictureCache::count() const {
    std::lock_guard lock(m_lock);
    return m_entries.size();
}

qint64 CroppedPictureCache::bytes() const {
    std::lock_guard lock(m_lock);
    return m_bytes;
}

QImage cachedCroppedImage(const QImage& picture, const QRectF& crop) {
    return CroppedPictureCache::shared().cropped(picture, crop);
}
