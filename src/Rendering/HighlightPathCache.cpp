/*
 * Serves stroke paths from a table keyed by points and normalized rectangle, building and storing
 * a path on a miss and dropping the whole table at once when it has grown past the limit.
 */
#include "Rendering/HighlightPathCache.h"

#include "Document/HighlightShape.h"

#include <QHashFunctions>

HighlightPathCache& HighlightPathCache::shared() {
    static HighlightPathCache cache;
    return cache;
}

QPainterPath HighlightPathCache::path(const QList<QPointF>& points, const QRectF& rect) {
    // A rectangle with negative width or height shares the entry of its normalized equal. The path
    // is built from key.rect as well, so what is stored fits its key.
    Key key{points, rect.normalized()};
    const auto found = m_cache.constFind(key);
    if (found != m_cache.constEnd()) {
        return found.value();
    }
    QPainterPath built = highlightShapePath(points, key.rect);
    // Tested before the insert and strictly, so the table can reach 301 entries; the next miss
    // then clears it and leaves one.
    if (m_cache.size() > limit) {
        m_cache = {};
    }
    m_cache.insert(std::move(key), built);
    return built;
}

void HighlightPathCache::purge() {
    m_cache = {};
}

size_t qHash(const HighlightPathCache::Key& key, size_t seed) {
    size_t h = qHashMulti(seed, key.rect.x(), key.rect.y(), key.rect.width(), key.rect.height());
    // The running hash seeds the next step, so the order of the points counts.
    for (const QPointF& point : key.points) {
        h = qHashMulti(h, point.x(), point.y());
    }
    return h;
}
