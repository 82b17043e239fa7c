/*
 * Draws a magnifier as one group with a single opacity: the dashed connector, the outline around
 * the source area, then the lens on top with its enlarged picture, redactions and rim. The picture
 * is not taken from the canvas but laid out again from the host's cropped image, so redactions
 * above the host have to be found and painted again at the lens's scale. Source, host and lens
 * each have their own position or rotation, and much of the code converts between them. Without a
 * picture, the lens outline is all that is drawn.
 */
#include "Rendering/Painters/MagnifierPainter.h"

#include "Document/Element/FrameGeometry.h"
#include "Rendering/Geometry/ContinuousCorners.h"
#include "Rendering/Geometry/MagnifierGeometry.h"
#include "Rendering/Painters/CroppedPicture.h"
#include "Rendering/Painters/ElementPainter.h"
#include "Rendering/Painters/PaintLayer.h"
#include "Rendering/Painters/RedactionPainter.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The lens's shape in `rect`: an ellipse filling it, or a rounded rectangle with circular corners.
QPainterPath lensShape(MagnifierShape shape, const QRectF& rect, double radius) {
    QPainterPath path;
    // An empty path draws nothing when stroked, so a rectangle that the stroke inset has used up
    // needs no test in strokeLensShape.
    if (rect.width() <= 0 || rect.height() <= 0)
        return path;
    if (shape == MagnifierShape::circle) {
        path.addEllipse(rect);
    } else {
        const double r = limitedCornerRadius(radius, rect.width(), rect.height());
        path.addRoundedRect(rect, r, r);
    }
    return path;
}

// Every stroke of a magnifier: miter joins with a limit of 10.
QPen magnifierPen(const QColor& color, double width, Qt::PenCapStyle cap) {
    QPen pen(color, width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// The lens shape stroked inside its edge.
void strokeLensShape(QPainter& painter, MagnifierShape shape, const QRectF& rect, double radius,
                     const QColor& color, double width) {
    // Written as a negation so that a NaN width is turned away too.
    if (!(width > 0))
        return;
    painter.strokePath(lensShape(shape, insetForStroke(rect, width), radius),
                       magnifierPen(color, width, Qt::FlatCap));
}

QRectF centredRect(QPointF centre, QSizeF size) {
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

// From canvas points to the lens's own coordinates (origin at its top-left, before its rotation):
// the host's local point, moved so that the source centre lands on the lens centre, enlarged.
QTransform canvasToLens(const CanvasElement& magnifier, const CanvasElement& host, double zoom) {
    const QPointF focus(magnifier.magnifierSource.x() * host.size.width(),
                        magnifier.magnifierSource.y() * host.size.height());
    // QTransform puts each new step in front of the earlier ones, so a point goes through these
    // calls from the last to the first. Take a 200 x 100 host at (300, 200), unrotated, source
    // (0.25, 0.5), zoom 2 and an 80 x 80 lens: canvas point (250, 200) becomes (-50, 0), then host
    // point (50, 50), then (0, 0) from the focus, and ends at the lens centre (40, 40).
    QTransform transform;
    transform.translate(magnifier.size.width() / 2, magnifier.size.height() / 2);
    transform.scale(zoom, zoom);
    transform.translate(-focus.x(), -focus.y());
    transform.translate(host.size.width() / 2, host.size.height() / 2);
    transform.rotateRadians(-host.rotation);
    transform.translate(-host.position.x(), -host.position.y());
    return transform;
}

// The redactions that cover the host's picture where the source lies: they are enlarged into the
// lens too, so a lens never shows what a redaction hides.
QList<int> redactionsOverSource(const QList<CanvasElement>& elements, const CanvasElement& host,
                                const QRectF& sourceBounds) {
    // If the host is not in the list, this stays at -1 and the search below starts at the first
    // element, so redactions are looked for in the whole list.
    int hostIndex = -1;
    for (int i = 0; i < elements.size(); ++i) {
        if (elements[i].id == host.id) {
            hostIndex = i;
            break;
        }
    }
    // Indices are kept in list order, so overlapping redactions are painted in the lens in that
    // same order.
    QList<int> covering;
    for (int i = hostIndex + 1; i < elements.size(); ++i) {
        const CanvasElement& element = elements[i];
        if (element.isKind(CanvasElementKind::Type::blur) && !element.isHidden &&
            element.bounds().intersects(sourceBounds))
            covering.append(i);
    }
    return covering;
}

// The lens content in the lens's own box: the host's picture laid out as the host lays it out,
// enlarged about the source centre, the redactions over the source on it, clipped to the lens
// shape, and the rim.
void paintLensContent(QPainter& painter, const CanvasElement& magnifier, const CanvasElement& host,
                      const QImage& picture, const QList<CanvasElement>& elements,
                      const CanvasSettings& settings, const QRectF& sourceBounds, double zoom) {
    const QRectF box(QPointF(0, 0), magnifier.size);
    // Held to half the shorter side: a 120 x 80 lens with a cornerRadius of 60 gets 40.
    const double radius =
        std::min(0.5 * std::min(magnifier.size.width(), magnifier.size.height()), magnifier.cornerRadius);
    const QPainterPath shape = lensShape(magnifier.magnifierShape, box, radius);

    painter.save();
    // Intersecting keeps the clip the painter already has. The clip stays put when the transform
    // changes below, so it bounds the redactions as well.
    painter.setClipPath(shape, Qt::IntersectClip);
    const QRectF laidOut =
        hostPictureRect(picturePointSize(picture), framedContentRect(host.framePreset, host.size));
    // The distance from the picture's top-left to the source centre, enlarged. With a host 200
    // wide, the picture starting at 10, source x 0.25 and zoom 2, it is 80; in a lens 80 wide the
    // picture then starts at -40, which puts the source centre at 40, the middle.
    const QPointF focus((magnifier.magnifierSource.x() * host.size.width() - laidOut.left()) * zoom,
                        (magnifier.magnifierSource.y() * host.size.height() - laidOut.top()) * zoom);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(QPointF(box.width() / 2 - focus.x(), box.height() / 2 - focus.y()), laidOut.size() * zoom),
        picture);
    const QList<int> covering = redactionsOverSource(elements, host, sourceBounds);
    if (!covering.isEmpty()) {
        // Combined with the current transform, not replacing it, so redactions given in canvas
        // points land on the enlarged picture wherever the lens is placed.
        painter.setTransform(canvasToLens(magnifier, host, zoom), true);
        for (int index : covering)
            paintRedaction(painter, elements[index], elements, index, settings, 1);
    }
    painter.restore();

    // The rim comes after restore, as the enlargement would scale its width and the clip would cut
    // into its edge.
    QColor rim = magnifier.color;
    rim.setAlphaF(rim.alphaF() * 0.45f);
    strokeLensShape(painter, magnifier.magnifierShape, box, radius, rim, 0.5 * magnifier.lineWidth);
}

void paintDashedConnector(QPainter& painter, const QLineF& line, const QColor& color, double lineWidth) {
    // With a lineWidth of 5 the line is 3 wide, with dashes of 8 points and gaps of 6. The round
    // caps add 1.5 at each end, so they look like 11 and 3.
    const double width = 0.6 * lineWidth;
    if (!(width > 0))
        return;
    QPen pen = magnifierPen(color, width, Qt::RoundCap);
    // Dash lengths are in points; Qt counts them in line widths.
    pen.setDashPattern({1.6 * lineWidth / width, 1.2 * lineWidth / width});
    painter.setPen(pen);
    painter.drawLine(line);
}

void paintSourceOutline(QPainter& painter, const CanvasElement& magnifier, const CanvasElement& host,
                        const QRectF& source, double zoom) {
    const double radius =
        std::min(0.5 * std::min(source.width(), source.height()), magnifier.cornerRadius) / zoom;
    painter.save();
    // The source rectangle is unrotated, so the painter is turned about its centre to match the
    // host; QPainter::rotate takes degrees, while the rotation is in radians.
    painter.translate(source.center());
    painter.rotate(qRadiansToDegrees(host.rotation));
    strokeLensShape(painter, magnifier.magnifierShape, centredRect(QPointF(0, 0), source.size()), radius,
                    magnifier.color, std::max(1.0, 0.4 * magnifier.lineWidth));
    painter.restore();
}

} // namespace

void paintMagnifier(QPainter& painter, const CanvasElement& magnifier, const CanvasElement* host,
                    const QList<CanvasElement>& elements, const CanvasSettings& settings, bool showShadow) {
    if (magnifier.isHidden || !magnifier.hasFiniteFrame() || magnifier.size.width() <= 0 ||
        magnifier.size.height() <= 0)
        return;
    const double zoom = effectiveMagnifierZoom(magnifier.magnifierZoom);
    const double lineWidth = magnifier.lineWidth;
    const QRectF lens = centredRect(magnifier.position, magnifier.size);
    const QImage picture = host != nullptr && host->hasFiniteFrame() ? croppedImage(*host) : QImage();
    const double shadowRadius = std::isfinite(magnifier.shadow) ? std::max(0.0, magnifier.shadow) : 0;
    // Room for 1.5 radii of blur plus the drop of 0.4 radii set below: a radius of 10 reaches 19
    // points.
    const double shadowReach = (1.5 + 0.4) * shadowRadius;

    if (picture.isNull()) {
        // No host, or a host without a picture: the bare lens outline.
        paintGroup(painter, lens.adjusted(-1, -1, 1, 1), magnifier.opacity, {}, [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            strokeLensShape(p, magnifier.magnifierShape, lens, magnifier.cornerRadius, magnifier.color,
                            lineWidth);
        });
        return;
    }

    // A picture exists only if host is not null, so it can be dereferenced from here on.
    const QRectF source = magnifierSourceRect(magnifier, *host);
    // The upright box around the turned source: 100 x 40 on a host turned by 90 degrees becomes 40
    // x 100. It serves both the group's bounds and the search for redactions.
    QTransform hostTurn;
    hostTurn.translate(source.center().x(), source.center().y());
    hostTurn.rotateRadians(host->rotation);
    hostTurn.translate(-source.center().x(), -source.center().y());
    const QRectF sourceBounds = hostTurn.mapRect(source);
    const QRectF bounds = magnifier.bounds()
                              .adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach)
                              .united(sourceBounds.adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth));

    paintGroup(painter, bounds, magnifier.opacity, {}, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn before the lens, so the lens covers whatever part of the connector or outline lies
        // beneath it.
        if (const std::optional<QLineF> connector = magnifierConnector(source, lens))
            paintDashedConnector(p, *connector, magnifier.color, lineWidth);
        paintSourceOutline(p, magnifier, *host, source, zoom);

        p.save();
        placeElement(p, magnifier);
        DropShadow shadow;
        shadow.opacity = showShadow ? 0.35 : 0;
        shadow.radius = shadowRadius;
        shadow.offset = QPointF(0, 0.4 * shadowRadius);
        // The opacity is 1 because the outer group already applies the magnifier's own; passing it
        // here too would fade the lens twice.
        paintGroup(p, QRectF(QPointF(0, 0), magnifier.size), 1, shadow, [&](QPainter& lensPainter) {
            paintLensContent(lensPainter, magnifier, *host, picture, elements, settings, sourceBounds, zoom);
        });
        p.restore();
    });
}
