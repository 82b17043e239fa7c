/*
 * Prints Qt points, sizes and rectangles for GoogleTest, which finds PrintTo by argument-dependent
 * lookup, so the overloads sit in the global namespace beside the Qt types.
 */
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <ostream>

// Readable failure messages for Qt geometry in tests.
inline void PrintTo(const QPointF& p, std::ostream* out) {
    *out << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSizeF& s, std::ostream* out) {
    *out << s.width() << " x " << s.height();
}
inline void PrintTo(const QRectF& r, std::ostream* out) {
    *out << "[" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << "]";
}
