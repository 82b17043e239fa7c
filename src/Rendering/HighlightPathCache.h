#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <unordered_map>

// Smoothed highlight paths by points and rectangle, so an unchanged stroke at an unchanged size
// reuses its path. Emptied wholesale above 300 entries and by the memory-pressure purge. Main
// thread only.
class HighlightPathCache {
public:
    static HighlightPathCache& shared();

    QPainterPath path(const QList<QPointF>& points, const QRectF& rect);
    void purge();
    qsizetype count() const { return static_cast<qsizetype>(cache.size()); }

    static constexpr qsizetype limit = 300;

private:
    struct Key {
        QList<QPointF> points;
        QRectF rect; // standardised
        bool operator==(const Key& other) const { return points == other.points && rect == other.rect; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, QPainterPath, KeyHash> cache;
};
