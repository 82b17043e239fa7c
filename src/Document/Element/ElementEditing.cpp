/*
 * Changes an element's frame and style together where one depends on the other: cropping, framing,
 * resizing and placing line ends all rewrite the size along with the values derived from it.
 * `position` is the centre of the frame, and the line ends are kept as unit points in it. Finding
 * the nearest edge and copying attributes to another element are here too.
 */
#include "Document/Element/CanvasElement.h"
#include "Document/Element/FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

using Type = CanvasElementKind::Type;

} // namespace

// Resizes to the cropped part at the element's present scale, taken from the width alone. A
// picture of 400 by 200 shown at 200 by 100 has scale 0.5, so a crop of half each side gives 100
// by 50. The centre stays where it is.
void CanvasElement::applyCropRect(const QRectF& unitRect) {
    cropRect = unitRect;
    const QSizeF base = naturalSize.value_or(size);
    // The lower bound of 1 keeps a natural width of zero from dividing by zero.
    const double scale = size.width() / std::max(1.0, base.width());
    size = QSizeF(scale * unitRect.width() * base.width(), scale * unitRect.height() * base.height());
}

// No style keeps the present one. A target is placed only if there is none yet, so changing the
// style leaves an existing tail alone. For a box of 100 by 50 centred at (200, 100) it starts at
// (160, 180), below the box.
void CanvasElement::applyCalloutStyle(std::optional<CalloutStyle> style) {
    if (style) {
        calloutStyle = *style;
    }
    if (!calloutTarget) {
        calloutTarget = QPointF(position.x() - 0.4 * size.width(), position.y() + 1.6 * size.height());
    }
}

void CanvasElement::applyFramePreset(FramePreset preset) {
    // Measured with the old preset, so this must come before framePreset changes; the new frame is
    // then put around the bare content.
    const QSizeF content = framedContentRect(framePreset, size).size();
    size = frameSize(preset, content);
    framePreset = preset;
    if (preset == FramePreset::none) {
        const QRectF crop = cropRect.value_or(QRectF(0, 0, 1, 1));
        // The visible size is divided by the crop to get the whole picture: 100 wide at a crop
        // width of 0.5 gives 200. The tiny minimum prevents division by zero.
        naturalSize = QSizeF(size.width() / std::max(crop.width(), 1e-9),
                             size.height() / std::max(crop.height(), 1e-9));
    } else {
        naturalSize = size;
    }
}

void CanvasElement::applyArrowBend(double bend) {
    arrowBend = bend;
    // A straight arrow becomes an arc once it is visibly bent. A bend of up to 0.02 either way is
    // stored but leaves the style straight.
    if (arrowStyle == ArrowStyle::straight && std::abs(bend) > 0.02) {
        arrowStyle = ArrowStyle::arc;
    }
}

// `start` and `end` are in the same coordinates as `frame`, and are ignored for kinds without
// ends.
void CanvasElement::applyResizedFrame(const QRectF& frame, QPointF start, QPointF end) {
    position = frame.center();
    size = frame.size();
    if (kind.hasEnds()) {
        kind.start = unitPointIn(frame, start);
        kind.end = unitPointIn(frame, end);
    }
}

void CanvasElement::placeLineEnds(QPointF start, QPointF end) {
    // The minimum of 8 gives a level or upright line a frame with area. From (0, 0) to (100, 0)
    // the frame is 100 by 8 and both ends sit at unit height 0.5.
    const QRectF frame = grownToMinimum(*pointsBounds({start, end}), 8);
    position = frame.center();
    size = frame.size();
    kind.start = unitPointIn(frame, start);
    kind.end = unitPointIn(frame, end);
    // The ends were measured in an upright frame, so a leftover turn would move them away from the
    // given points.
    rotation = 0;
    normalizeArrowFrame();
}

CanvasElement::EdgeHit CanvasElement::nearestEdge(QPointF canvas) const {
    // Distances are the same in the local frame, which is only turned and shifted, and there the
    // sides are upright.
    const QPointF q = localPoint(canvas);
    const double w = size.width();
    const double h = size.height();
    // The limit is held at zero or more because std::clamp needs its upper bound not to lie below
    // the lower one.
    const double cx = std::clamp(q.x(), 0.0, std::max(0.0, w));
    const double cy = std::clamp(q.y(), 0.0, std::max(0.0, h));
    const std::pair<ResizeHandleKind, QPointF> candidates[] = {
        {ResizeHandleKind::top, {cx, 0}},
        {ResizeHandleKind::bottom, {cx, h}},
        {ResizeHandleKind::left, {0, cy}},
        {ResizeHandleKind::right, {w, cy}},
    };
    EdgeHit best;
    bool found = false;
    for (const auto& [edge, local] : candidates) {
        const double distance = std::hypot(q.x() - local.x(), q.y() - local.y());
        // A strict comparison, so on a tie the earlier candidate wins. In a box of 100 by 50 the
        // local point (90, 20) is 20, 30, 90 and 10 from top, bottom, left and right, so right is
        // chosen.
        if (!found || distance < best.distance) {
            best = EdgeHit{canvasPoint(local), edge, distance};
            found = true;
        }
    }
    return best;
}

// Leaves the id, kind, position and size of this element as they are. The list is kept by hand: a
// new attribute has to be added here to be carried over.
void CanvasElement::copyAttributes(const CanvasElement& o) {
    rotation = o.rotation;
    color = o.color;
    lineWidth = o.lineWidth;
    arrowStyle = o.arrowStyle;
    arrowHeadStyle = o.arrowHeadStyle;
    material = o.material;
    arrowReversed = o.arrowReversed;
    arrowBend = o.arrowBend;
    arrowheadAngle = o.arrowheadAngle;
    randomSeed = o.randomSeed;
    opacity = o.opacity;
    cornerRadius = o.cornerRadius;
    shadow = o.shadow;
    shadowEnabled = o.shadowEnabled;
    shadowOpacity = o.shadowOpacity;
    shadowOffset = o.shadowOffset;
    borderWidth = o.borderWidth;
    borderColor = o.borderColor;
    fontSize = o.fontSize;
    textStyle = o.textStyle;
    textWrapWidth = o.textWrapWidth;
    fill = o.fill;
    textHasBackdrop = o.textHasBackdrop;
    blurRadius = o.blurRadius;
    redaction = o.redaction;
    cropRect = o.cropRect;
    magnifierSource = o.magnifierSource;
    magnifierZoom = o.magnifierZoom;
    magnifierShape = o.magnifierShape;
    naturalSize = o.naturalSize;
    anchoredTo = o.anchoredTo;
    anchorCenter = o.anchorCenter;
    anchorSize = o.anchorSize;
    anchorRotation = o.anchorRotation;
    calloutTarget = o.calloutTarget;
    calloutStyle = o.calloutStyle;
    calloutAttachment = o.calloutAttachment;
    framePreset = o.framePreset;
    frameURL = o.frameURL;
    textTraits = o.textTraits;
}

bool CanvasElement::canFollowHost() const {
    return kind.type == Type::highlight || kind.type == Type::draw || kind.type == Type::blur ||
           kind.type == Type::magnifier;
}
