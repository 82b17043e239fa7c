/*
 * Builds a smoothed path at the first request and returns the kept one while the same points come
 * with the same rectangle. The lock is there for purgeAll, which reaches the caches of other
 * threads.
 */
#include "Rendering/Caches/HighlightPathCache.h"

#include "Document/Element/HighlightShape.h"
#include "Rendering/Caches/PerThread.h"

#include <QHashFunctions>

HighlightPathCache& HighlightPathCache::shared() {
    return PerThread<HighlightPathCache>::local();
}

void HighlightPathCache::purgeAll() {
    PerThread<HighlightPathCache>::forEach([](HighlightPathCache& cache) { cache.purge(); });
}

QPainterPath HighlightPathCache::path(const QList<QPointF>& points, const QRectF& rect) {
    // Corners given the other way round share an entry: (10, 10) sized -5 by -5 equals (5, 5)
    // sized 5 by 5.
    const QRectF normalized = rect.normalized();
    Key key{exactPoints(points), ExactRect(normalized)};
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_cache.constFind(key);
        if (found != m_cache.constEnd()) {
            return found.value();
        }
    }
    QPainterPath built = highlightShapePath(points, normalized);
    const std::lock_guard lock(m_lock);
    // Tested before inserting, so 301 paths can be held; the next new one is then alone.
    if (m_cache.size() > limit) {
        m_cache = {};
    }
    m_cache.insert(std::move(key), built);
    return built;
}

void HighlightPathCache::purge() {
    const std::lock_guard lock(m_lock);
    m_cache = {};
}

size_t qHash(const HighlightPathCache::Key& key, size_t seed) {
    return qHashMulti(seed, key.rect, key.points);
}
