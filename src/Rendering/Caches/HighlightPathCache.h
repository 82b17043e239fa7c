#pragma once

#include "Rendering/Geometry/ExactGeometry.h"

#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <mutex>

// Smoothed highlighter paths, kept while their points and rectangle stay the same. Rectangles
// count in their normalised form. Above 300 entries the next new path empties the cache first.
// Each thread keeps its own (the canvas is also drawn off the GUI thread, and two threads must not
// paint the same path at once).
class HighlightPathCache {
public:
    struct Key {
        QList<ExactPair> points;
        ExactRect rect;

        bool operator==(const Key&) const = default;
    };

    static constexpr int limit = 300;

    // The calling thread's cache.
    static HighlightPathCache& shared();
    // Empties every thread's cache.
    static void purgeAll();

    QPainterPath path(const QList<QPointF>& points, const QRectF& rect);
    void purge();

    int count() const {
        const std::lock_guard lock(m_lock);
        return int(m_cache.size());
    }

private:
    mutable std::mutex m_lock;
    QHash<Key, QPainterPath> m_cache;
};

size_t qHash(const HighlightPathCache::Key& key, size_t seed = 0);
