/*
 * Reduces an element to a value that can be compared and hashed, so that callers can tell whether
 * its look changed. The constructor copies the fields and passes the kind's own data through
 * kindSignature, which takes only what that type uses. qHash folds the same fields into one
 * number, while lookHash first normalises a copy of the element and then hashes its signature. A
 * field added to the signature has to be filled in the constructor, and should be hashed as well
 * to keep collisions low.
 */
#include "Rendering/ElementRenderSignature.h"

#include "Rendering/Geometry/Degrees.h"

#include <QHashFunctions>

namespace {

// Fields the type does not use keep their defaults, so leftover data from another kind, such as
// text on an arrow, cannot make two signatures differ.
ElementRenderSignature::KindSignature kindSignature(const CanvasElementKind& kind, bool includesGeometry) {
    ElementRenderSignature::KindSignature signature;
    signature.type = kind.type;
    switch (kind.type) {
    case CanvasElementKind::Type::image:
        signature.pictureKey = kind.image.cacheKey();
        break;
    case CanvasElementKind::Type::text:
    case CanvasElementKind::Type::emoji:
        signature.text = kind.text;
        break;
    case CanvasElementKind::Type::arrow:
    case CanvasElementKind::Type::line:
        if (includesGeometry) {
            signature.start = kind.start;
            signature.end = kind.end;
        }
        break;
    case CanvasElementKind::Type::highlight:
    case CanvasElementKind::Type::draw:
        if (includesGeometry) {
            signature.points = exactPoints(kind.points);
        }
        break;
    case CanvasElementKind::Type::counter:
        signature.number = kind.number;
        break;
    // The remaining kinds, such as rectangles and blurs, are told apart by their type and the
    // element's common fields.
    default:
        break;
    }
    return signature;
}

// Channels are cut to 8 bits for the hash, so nearly equal colours may collide; equality still
// compares the full colours. The spec separates an invalid colour from a valid one with the same
// channels.
size_t hashColor(const QColor& color, size_t seed) {
    return qHashMulti(seed, color.rgba64().toArgb32(), int(color.spec()));
}

} // namespace

// Without geometry, the position, size, rotation, magnifier source and callout target take fixed
// defaults, so elements differing only there compare equal. The crop, wrap width and arrow bend
// are kept either way. Compare only signatures built with the same flag, or an unchanged element
// may look changed.
ElementRenderSignature::ElementRenderSignature(const CanvasElement& element, bool includesGeometry)
    : id(element.id), kind(kindSignature(element.kind, includesGeometry)),
      position(includesGeometry ? ExactPair(element.position) : ExactPair()),
      size(includesGeometry ? ExactPair(element.size) : ExactPair()),
      rotationDegrees(includesGeometry ? element.rotation * degreesPerRadian : 0), color(element.color),
      lineWidth(element.lineWidth), arrowStyle(element.arrowStyle), arrowHeadStyle(element.arrowHeadStyle),
      arrowReversed(element.arrowReversed), arrowBend(element.arrowBend),
      arrowheadAngle(element.arrowheadAngle), randomSeed(element.randomSeed), opacity(element.opacity),
      cornerRadius(element.cornerRadius), shadow(element.shadow), shadowEnabled(element.shadowEnabled),
      shadowOpacity(element.shadowOpacity), shadowOffset(element.shadowOffset),
      borderWidth(element.borderWidth), borderColor(element.borderColor), fontSize(element.fontSize),
      textStyle(element.textStyle), textWrapWidth(element.textWrapWidth), fill(element.fill),
      textHasBackdrop(element.textHasBackdrop), blurRadius(element.blurRadius), isHidden(element.isHidden),
      redaction(element.redaction),
      cropRect(element.cropRect ? std::optional<ExactRect>(ExactRect(*element.cropRect)) : std::nullopt),
      magnifierSource(includesGeometry ? ExactPair(element.magnifierSource) : ExactPair()),
      magnifierZoom(element.magnifierZoom), magnifierShape(element.magnifierShape),
      calloutTarget(includesGeometry && element.calloutTarget
                        ? std::optional<ExactPair>(*element.calloutTarget)
                        : std::nullopt),
      calloutStyle(element.calloutStyle), framePreset(element.framePreset), frameURL(element.frameURL),
      textTraits(element.textTraits), material(element.material) {}

// Each step seeds the next, so the order of fields matters to the result. A missing optional
// hashes like a zero value; that is only a collision, as equality tells the two apart.
size_t qHash(const ElementRenderSignature& s, size_t seed) {
    size_t h = qHashMulti(seed, s.id, int(s.kind.type), s.kind.pictureKey, s.kind.text, s.kind.number,
                          s.kind.start, s.kind.end, s.kind.points, s.position, s.size, s.rotationDegrees);
    h = hashColor(s.color, h);
    h = qHashMulti(h, s.lineWidth, int(s.arrowStyle), int(s.arrowHeadStyle), s.arrowReversed, s.arrowBend,
                   s.arrowheadAngle, s.randomSeed, s.opacity, s.cornerRadius, s.shadow, s.shadowEnabled,
                   s.shadowOpacity, s.shadowOffset, s.borderWidth);
    h = hashColor(s.borderColor, h);
    h = qHashMulti(h, s.fontSize, int(s.textStyle), s.textWrapWidth.value_or(0), int(s.fill),
                   s.textHasBackdrop, s.blurRadius, s.isHidden, int(s.redaction),
                   s.cropRect.value_or(ExactRect()), s.magnifierSource, s.magnifierZoom,
                   int(s.magnifierShape), s.calloutTarget.value_or(ExactPair()));
    return qHashMulti(h, int(s.calloutStyle), int(s.framePreset), s.frameURL, s.textTraits.bold,
                      s.textTraits.italic, int(s.textTraits.alignment), s.textTraits.padding,
                      int(s.material));
}

// Works on a copy with the id and position cleared, so that place and identity drop out of the
// hash. The result is a bare number with no equality check behind it, unlike a signature used as a
// key.
size_t lookHash(const CanvasElement& element, size_t seed) {
    // Shapes fitted again to what they are tied to after a move come out a rounding error apart:
    // their geometry counts to a billionth of a point, far below what drawing can show.
    const auto snapped = [](QPointF point) {
        return QPointF(snappedLength(point.x()), snappedLength(point.y()));
    };
    CanvasElement placed = element;
    placed.id = QUuid();
    placed.position = QPointF();
    placed.size = QSizeF(snappedLength(element.size.width()), snappedLength(element.size.height()));
    placed.rotation = snappedLength(element.rotation);
    placed.kind.start = snapped(element.kind.start);
    placed.kind.end = snapped(element.kind.end);
    // The target counts relative to the note, so moving both together keeps the hash: a note at
    // (100, 100) aimed at (60, 180) and one at (300, 100) aimed at (260, 180) both give (-40, 80).
    if (placed.calloutTarget) {
        *placed.calloutTarget = snapped(*element.calloutTarget - element.position);
    }
    // Geometry must be included here, or size, rotation and end points would drop out and
    // differently shaped elements would share a hash.
    return qHash(ElementRenderSignature(placed, true), seed);
}
