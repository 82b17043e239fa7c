/*
 * Looks an arrow's render up by its shape and builds it only on a miss. A queue beside the hash
 * remembers the order of insertion; both change together under the lock, so that each key stands
 * once in each.
 */
#include "Rendering/Caches/ArrowRenderCache.h"

#include "Rendering/Caches/PerThread.h"

#include <QHashFunctions>

ArrowRenderCache& ArrowRenderCache::shared() {
    return PerThread<ArrowRenderCache>::local();
}

void ArrowRenderCache::purgeAll() {
    PerThread<ArrowRenderCache>::forEach([](ArrowRenderCache& cache) { cache.purge(); });
}

// Whatever the built geometry depends on must be in the key, or a changed arrow would get its old
// render.
ArrowRenderCache::Key ArrowRenderCache::key(const CanvasElement& element, QPointF start, QPointF end,
                                            QSizeF size) {
    return Key{element.id,
               start,
               end,
               size,
               element.arrowStyle,
               element.arrowBend,
               element.arrowheadAngle,
               element.lineWidth,
               element.arrowHeadStyle,
               element.arrowReversed,
               element.randomSeed};
}

ArrowRender ArrowRenderCache::render(const CanvasElement& element, QPointF start, QPointF end, QSizeF size) {
    const Key k = key(element, start, end, size);
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_cache.constFind(k);
        if (found != m_cache.constEnd()) {
            return found.value();
        }
    }
    // The given ends replace the element's own and the box starts at the origin, so no canvas
    // position enters the render.
    ArrowRender::Spec spec = element.arrowSpec();
    spec.start = start;
    spec.end = end;
    const ArrowRender built(ArrowRender::mapToRect(spec, QRectF(QPointF(0, 0), size)));
    const std::lock_guard lock(m_lock);
    // The lock was free during the build; a key queued twice would upset the eviction order.
    if (m_cache.contains(k)) {
        return built;
    }
    // Taken before the insertion: 400 held plus the new one, less the 100 oldest, leaves 301.
    const bool full = int(m_order.size()) >= limit;
    m_cache.insert(k, built);
    m_order.push_back(k);
    if (full) {
        for (int i = 0; i < evictionBatch && !m_order.empty(); ++i) {
            m_cache.remove(m_order.front());
            m_order.pop_front();
        }
    }
    return built;
}

void ArrowRenderCache::purge() {
    const std::lock_guard lock(m_lock);
    m_cache = {};
    m_order = {};
}

size_t qHash(const ArrowRenderCache::Key& key, size_t seed) {
    return qHashMulti(seed, key.id, key.start, key.end, key.size, int(key.style), key.bend,
                      key.arrowheadAngle, key.lineWidth, int(key.headStyle), key.reversed, key.seed);
}
