#pragma once

#include "Document/Element/ArrowRender.h"
#include "Document/Element/CanvasElement.h"
#include "Rendering/Geometry/ExactGeometry.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QUuid>
#include <deque>
#include <mutex>

// Built arrow geometry, kept by everything that shapes it but the arrow's place on the canvas, so
// moving an arrow reuses its render. Holds at most 400 renders; the 401st drops the 100 oldest
// insertions at once, however recently they were used. Each thread keeps its own (the canvas is also
// drawn off the GUI thread, and two threads must not paint the same path at once).
class ArrowRenderCache {
public:
    struct Key {
        QUuid id;
        ExactPair start;
        ExactPair end;
        ExactPair size;
        ArrowStyle style = ArrowStyle::arc;
        double bend = 0;
        double arrowheadAngle = 0;
        double lineWidth = 0;
        ArrowHeadStyle headStyle = ArrowHeadStyle::single;
        bool reversed = false;
        quint32 seed = 0;

        bool operator==(const Key&) const = default;
    };

    static constexpr int limit = 400;
    static constexpr int evictionBatch = 100;

    // The calling thread's cache.
    static ArrowRenderCache& shared();
    // Empties every thread's cache.
    static void purgeAll();

    // The arrow with the given ends (unit points of its box) drawn in a box of `size` points.
    ArrowRender render(const CanvasElement& element, QPointF start, QPointF end, QSizeF size);
    void purge();

    int count() const {
        const std::lock_guard lock(m_lock);
        return int(m_cache.size());
    }
    bool contains(const Key& key) const {
        const std::lock_guard lock(m_lock);
        return m_cache.contains(key);
    }
    static Key key(const CanvasElement& element, QPointF start, QPointF end, QSizeF size);

private:
    mutable std::mutex m_lock;
    QHash<Key, ArrowRender> m_cache;
    std::deque<Key> m_order; // oldest insertion first
};

size_t qHash(const ArrowRenderCache::Key& key, size_t seed = 0);
