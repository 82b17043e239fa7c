/*
 * Paints one element into a trimmed picture and finds, for a later position of that element, a
 * picture that can be copied there pixel for pixel. render() fills the store; shows(), area() and
 * paint() only read it. All stored pictures share one look, zoom and pixel ratio, because render()
 * empties the store when any of these changes. They differ only in the position they were painted
 * at, which decides the sub-pixel phase they serve.
 */
#include "Editor/Widgets/Canvas/MovingElementSprite.h"

#include "Editor/Overlays/CanvasDamage.h"
#include "Rendering/Painters/CanvasPainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The smallest rectangle holding every pixel that is not fully clear; null when none is.
QRect paintedArea(const QImage& image) {
    // The bounds start inside out, so the first painted row sets them all and a right edge still
    // at -1 means nothing was painted. Paint in columns 3 to 7 of rows 2 to 4 gives a 5 by 3
    // rectangle, as QRect's corners are inclusive.
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0) {
            ++first;
        }
        if (first == image.width()) {
            continue;
        }
        int last = image.width() - 1;
        // Needs no bounds check: the scan from the left has already found a pixel in this row that
        // stops it.
        while (qAlpha(row[last]) == 0) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

bool MovingElementSprite::movesAsPicture(const CanvasElement& element) {
    using Type = CanvasElementKind::Type;
    // Redactions, magnifiers and glass show what lies beneath them, a highlighter multiplies into
    // it, and a callout's tail runs to a point that stays put.
    return !element.isKind(Type::blur) && !element.isKind(Type::magnifier) &&
           !element.isKind(Type::highlight) && element.material != SurfaceMaterial::liquidGlass &&
           !element.calloutTarget && element.hasFiniteFrame();
}

void MovingElementSprite::render(const CanvasContent& content, const CanvasElement& element, double zoom,
                                 qreal ratio) {
    // Must come before the new zoom and ratio are stored, since it compares with the old ones. A
    // change of position alone keeps the pictures.
    if (zoom != m_zoom || ratio != m_ratio || !looksLike(element)) {
        reset();
    }
    m_zoom = zoom;
    m_ratio = ratio;
    // The negated comparisons also turn away NaN. An element refused here, or further down, gets
    // no new picture, so callers have to ask shows() before relying on one.
    if (content.elements.size() != 1 || !movesAsPicture(element) || !(zoom > 0) || !(ratio > 0)) {
        return;
    }
    // The element alone, on a clear square canvas around it with room for all it paints.
    const double reach = CanvasDamage::paintReach(element) * zoom;
    // The content's element is already at the view's zoom, while the reach is taken from the
    // document's element and so is scaled above.
    const QRectF room =
        content.elements.first().bounds().adjusted(-reach, -reach, reach, reach).toAlignedRect();
    const QSize pixels = (room.size() * ratio).toSize();
    // The product is taken in 64 bits because two int sides could overflow. The limit is
    // 67,108,864 pixels, 256 MiB at four bytes each; 8192 by 8192 just passes.
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 64ll * 1024 * 1024) {
        return;
    }
    CanvasContent alone = content;
    // Moves the element from canvas coordinates into those of the small image; the last step of
    // this method adds the same offset back.
    alone.elements.first().position -= room.topLeft();
    alone.settings.size = room.size();
    alone.settings.cornerRadius = 0;
    alone.settings.background = CanvasBackground::transparent;
    alone.forExport = true;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The painter's scope ends before the pixels are read, so that painting is finished by
        // then.
        QPainter painter(&image);
        paintCanvas(painter, alone);
    }
    const QRect painted = paintedArea(image);
    // Paint that reaches the edge of the room may have been cut: such an element is painted as it is.
    if (painted.isNull() || painted.left() == 0 || painted.top() == 0 ||
        painted.right() == image.width() - 1 || painted.bottom() == image.height() - 1) {
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image.copy(painted));
    pixmap.setDevicePixelRatio(ratio);
    // The trimmed corner is in device pixels and the room in view points. Paint starting at pixel
    // (30, 20) at ratio 2, in a room at (100, 50), is stored at (115, 60).
    m_pictures.push_back(Picture{element, pixmap, room.topLeft() + QPointF(painted.topLeft()) / ratio});
    // Pictures stand in the order they were painted, so a fifth one pushes out the oldest.
    if (m_pictures.size() > keptPhases) {
        m_pictures.erase(m_pictures.begin());
    }
}

// The front picture speaks for all, as they share one look. The position is made equal before
// comparing, so any other difference counts as a new look.
bool MovingElementSprite::looksLike(const CanvasElement& element) const {
    if (m_pictures.empty() || m_pictures.front().element.id != element.id) {
        return false;
    }
    CanvasElement placed = m_pictures.front().element;
    placed.position = element.position;
    return placed == element;
}

// A move of 3 canvas points at zoom 0.5 and ratio 2 is 3 device pixels, a whole step; at ratio 1
// it is 1.5, which needs a picture of another phase.
QPointF MovingElementSprite::pixelShift(const Picture& picture, const CanvasElement& element) const {
    return (element.position - picture.element.position) * m_zoom * m_ratio;
}

// Searches the newest picture first. The tolerance absorbs floating-point error in the products.
// The pointer leads into the vector, so it holds only until the next render() or reset().
const MovingElementSprite::Picture* MovingElementSprite::exactPicture(const CanvasElement& element) const {
    if (!looksLike(element)) {
        return nullptr;
    }
    for (auto picture = m_pictures.rbegin(); picture != m_pictures.rend(); ++picture) {
        const QPointF shift = pixelShift(*picture, element);
        if (std::abs(shift.x() - std::round(shift.x())) < 1e-6 &&
            std::abs(shift.y() - std::round(shift.y())) < 1e-6) {
            return &*picture;
        }
    }
    return nullptr;
}

bool MovingElementSprite::shows(const CanvasElement& element) const {
    return exactPicture(element) != nullptr;
}

std::optional<QRectF> MovingElementSprite::area(const CanvasElement& element) const {
    if (!looksLike(element)) {
        return std::nullopt;
    }
    const Picture* exact = exactPicture(element);
    const Picture& picture = exact ? *exact : m_pictures.back();
    const QPointF shift = pixelShift(picture, element);
    const QRectF at(picture.topLeft + QPointF(std::round(shift.x()), std::round(shift.y())) / m_ratio,
                    picture.pixmap.deviceIndependentSize());
    // Rounding can put a picture of another phase up to half a pixel off, so the area grows by one
    // device pixel on each side: 0.5 points at ratio 2.
    const double slack = exact ? 0 : 1 / m_ratio;
    return at.adjusted(-slack, -slack, slack, slack);
}

void MovingElementSprite::paint(QPainter& painter, QPointF origin, const CanvasElement& element,
                                const QPainterPath& canvas, const QRectF& inner) const {
    const Picture* picture = exactPicture(element);
    if (picture == nullptr) {
        return;
    }
    // An exact picture implies a matching look, so area() has a value here, and it carries no
    // slack that would shift the drawing corner.
    const QRectF target = area(element)->translated(origin);
    painter.save();
    // Away from the canvas's edges and rounded corners nothing needs cutting off.
    if (!inner.contains(target)) {
        painter.setClipPath(canvas, Qt::IntersectClip);
    }
    painter.drawPixmap(target.topLeft(), picture->pixmap);
    painter.restore();
}
