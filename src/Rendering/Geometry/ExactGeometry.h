#pragma once

#include <QHashFunctions>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cmath>

// Coordinates compared to the last bit. Qt's own point, size and rectangle types compare with a
// tolerance, which no hash can agree with; cache keys and signatures use these instead.
struct ExactPair {
    double first = 0;
    double second = 0;

    ExactPair() = default;
    ExactPair(double a, double b) : first(a), second(b) {}
    ExactPair(QPointF point) : first(point.x()), second(point.y()) {}
    ExactPair(QSizeF size) : first(size.width()), second(size.height()) {}

    bool operator==(const ExactPair&) const = default;
};

// A rectangle in its normalised form (no negative sides).
struct ExactRect {
    ExactPair origin;
    ExactPair size;

    ExactRect() = default;
    explicit ExactRect(const QRectF& rect)
        : origin(rect.normalized().topLeft()), size(rect.normalized().size()) {}

    bool operator==(const ExactRect&) const = default;
};

inline QList<ExactPair> exactPoints(const QList<QPointF>& points) {
    QList<ExactPair> exact;
    exact.reserve(points.size());
    for (const QPointF& point : points) {
        exact.append(ExactPair(point));
    }
    return exact;
}

inline size_t qHash(const ExactPair& pair, size_t seed = 0) {
    return qHashMulti(seed, pair.first, pair.second);
}

inline size_t qHash(const ExactRect& rect, size_t seed = 0) {
    return qHashMulti(seed, rect.origin, rect.size);
}

// A length held to a grid of 2^-30 (about a billionth), so that values a rounding error apart
// (a shape fitted again after a move) name the same kept picture: far finer than the 1/64 of a
// pixel that drawing resolves.
inline double snappedLength(double value) {
    return std::isfinite(value) ? std::round(value * 0x1p30) / 0x1p30 : value;
}
