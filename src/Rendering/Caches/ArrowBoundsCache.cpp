/*
 * One process-wide map behind a mutex: find hands out a copy or nothing, and keep stores the
 * bounds worked out after a miss.
 */
#include "Rendering/Caches/ArrowBoundsCache.h"

ArrowBoundsCache& ArrowBoundsCache::shared() {
    static ArrowBoundsCache cache;
    return cache;
}

std::optional<QRectF> ArrowBoundsCache::find(std::size_t look) const {
    std::lock_guard lock(m_lock);
    const auto found = m_bounds.constFind(look);
    if (found == m_bounds.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void ArrowBoundsCache::keep(std::size_t look, const QRectF& bounds) {
    std::lock_guard lock(m_lock);
    // Replacing a look already held does not grow the map, so a full one keeps its other entries.
    if (m_bounds.size() >= limit && !m_bounds.contains(look)) {
        m_bounds.clear();
    }
    m_bounds.insert(look, bounds);
}

void ArrowBoundsCache::purge() {
    std::lock_guard lock(m_lock);
    m_bounds.clear();
}

int ArrowBoundsCache::count() const {
    std::lock_guard lock(m_lock);
    return int(m_bounds.size());
}
