/*
 * Supplies the cursor for each editor cursor kind: system shapes where they serve, drawn pictures
 * for rotating and highlighting. Both pictures lay a thin black line over a wider white one, so
 * they show on light and dark content alike. They are kept between calls, the highlighter's only
 * for the latest height.
 */
#include "Editor/Widgets/Canvas/EditorCursors.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <numbers>
#include <optional>

namespace EditorCursors {

namespace {

constexpr double degreesToRadians = std::numbers::pi / 180;

// The pictures are drawn at twice their point size, so they stay sharp on dense screens.
constexpr qreal pixelRatio = 2;

// Takes a size in points: 24 by 24 becomes 48 by 48 pixels. With the ratio set before painting,
// callers draw in points. The fill is needed because a new pixmap's content is undefined.
QPixmap blankPicture(QSizeF size) {
    QPixmap picture((size * pixelRatio).toSize());
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QPainterPath rotateGlyphPath(const QRectF& rect, double startDegrees, double sweepDegrees) {
    // Worked out with y up, then turned over into the widget's y-down coordinates.
    const QPointF c = rect.center();
    // A 20 point square gives a radius of 6.2 and, through k, an arrowhead unit of about 5.1.
    const double r = std::min(rect.width(), rect.height()) * 0.5 * 0.62;
    const double k = 0.82 * r;
    const auto flip = [&](QPointF p) { return QPointF(p.x(), 2 * c.y() - p.y()); };
    QPainterPath path;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double a = (startDegrees + sweepDegrees * i / steps) * degreesToRadians;
        const QPointF p = flip(c + QPointF(std::cos(a), std::sin(a)) * r);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    const double end = (startDegrees + sweepDegrees) * degreesToRadians;
    const QPointF tip = c + QPointF(std::cos(end), std::sin(end)) * r;
    // The tangent points towards growing angles, so the arrowhead leads the arc for a positive
    // sweep. From -50 over 250 degrees it sits at 200.
    const QPointF tangent(-std::sin(end), std::cos(end));
    const QPointF normal(std::cos(end), std::sin(end));
    // This opens a second subpath, so closing it completes the triangle and leaves the arc open.
    path.moveTo(flip(tip + 0.9 * k * tangent));
    path.lineTo(flip(tip - 0.25 * k * tangent + 0.55 * k * normal));
    path.lineTo(flip(tip - 0.25 * k * tangent - 0.55 * k * normal));
    path.closeSubpath();
    return path;
}

const QCursor& rotateCursor() {
    // Kept for the life of the process and never destroyed: a pixmap must not outlive the
    // application object.
    static const QCursor* const cursor = [] {
        QPixmap picture = blankPicture(QSizeF(24, 24));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The square's centre is (12, 12), the hot spot given below, and the margin of 2 leaves
        // room for the white stroke.
        const QPainterPath glyph = rotateGlyphPath(QRectF(2, 2, 20, 20), -50, 250);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(glyph);
        painter.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(glyph);
        painter.end();
        return new QCursor(picture, 12, 12);
    }();
    return *cursor;
}

const QCursor& highlighterCursor(double height) {
    static auto* const kept = new std::optional<std::pair<double, QCursor>>;
    // One cursor is kept, so a call with another height replaces it and ends the life of the
    // reference returned before. Callers that hold on to it need a copy.
    if (*kept && (*kept)->first == height)
        return (*kept)->second;
    // Three tenths of the height, held between 2 and 6: a height of 10 gives 3, 4 gives 2 and 30
    // gives 6.
    const double width = std::max(std::min(0.3 * height, 6.0), 2.0);
    const QSizeF size(8 + width, 6 + height);
    QPixmap picture = blankPicture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(4, 3, width, height);
    const double radius = std::min(std::min(width, height) / 2, 2.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRoundedRect(bar, radius, radius);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(bar, radius, radius);
    // The translucent fill comes last and without a pen, tinting the inner halves of both
    // outlines.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 204, 0, int(255 * 0.35)));
    painter.drawRoundedRect(bar, radius, radius);
    painter.end();
    // The hot spot is the middle in points, not pixels: a height of 20 makes a 14 by 26 picture
    // with its hot spot at (7, 13).
    kept->emplace(height,
                  QCursor(picture, int(std::lround(size.width() / 2)), int(std::lround(size.height() / 2))));
    return (*kept)->second;
}

QCursor cursorFor(const EditorCursor& cursor) {
    using Kind = EditorCursor::Kind;
    switch (cursor.kind) {
    case Kind::arrow:
        return QCursor(Qt::ArrowCursor);
    case Kind::openHand:
        return QCursor(Qt::OpenHandCursor);
    case Kind::closedHand:
        return QCursor(Qt::ClosedHandCursor);
    case Kind::iBeam:
        return QCursor(Qt::IBeamCursor);
    case Kind::crosshair:
        return QCursor(Qt::CrossCursor);
    case Kind::resize:
        return QCursor(cursor.resizeShape);
    case Kind::rotate:
        return rotateCursor();
    case Kind::highlighter:
        return highlighterCursor(cursor.highlighterHeight);
    }
    // Reached only by a value outside the listed kinds. Leaving out a default case lets compilers
    // warn when a new kind is not handled.
    return QCursor(Qt::ArrowCursor);
}

} // namespace EditorCursors
