#pragma once

#include <QHash>
#include <QRectF>
#include <cstddef>
#include <mutex>
#include <optional>

// What an arrow's drawing covers, about its box's corner, kept by its look (never its place): a
// canvas painted again after a nudge finds each arrow's area here and takes its kept picture without
// building the arrow's geometry again, which the render cache, far smaller than a canvas of many
// arrows, no longer holds. Past `limit` entries the next new one empties it first. Safe from any thread.
class ArrowBoundsCache {
public:
    static constexpr int limit = 20000;

    static ArrowBoundsCache& shared();

    std::optional<QRectF> find(std::size_t look) const;
    void keep(std::size_t look, const QRectF& bounds);
    void purge();

    int count() const;

private:
    mutable std::mutex m_lock;
    QHash<std::size_t, QRectF> m_bounds;
};
