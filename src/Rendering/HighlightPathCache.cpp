#include "Rendering/HighlightPathCache.h"

#include "Rendering/HighlightShape.h"

#include <QHashFunctions>

size_t HighlightPathCache::KeyHash::operator()(const Key& key) const {
    size_t seed = qHash(key.points.size());
    for (const QPointF& point : key.points)
        seed = qHashMulti(seed, point.x(), point.y());
    return qHashMulti(seed, key.rect.x(), key.rect.y(), key.rect.width(), key.rect.height());
}

HighlightPathCache& HighlightPathCache::shared() {
    static HighlightPathCache instance;
    return instance;
}

QPainterPath HighlightPathCache::path(const QList<QPointF>& points, const QRectF& rect) {
    Key key{points, rect.normalized()};
    if (!cache.empty()) {
        const auto found = cache.find(key);
        if (found != cache.end())
            return found->second;
    }
    QPainterPath built = HighlightShape::path(points, key.rect);
    if (static_cast<qsizetype>(cache.size()) > limit)
        std::unordered_map<Key, QPainterPath, KeyHash>().swap(cache);
    cache.emplace(std::move(key), built);
    return built;
}

void HighlightPathCache::purge() {
    std::unordered_map<Key, QPainterPath, KeyHash>().swap(cache);
}
