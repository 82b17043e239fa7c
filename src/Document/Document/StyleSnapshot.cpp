/*
 * Carries a style between a document or element and a snapshot of words and numbers. Enumerated
 * values leave as raw words and are looked up again on the way back; a word with no match leaves
 * the target's value as it was, except for the material, which falls back to solid.
 */
#include "Document/Document/StyleSnapshot.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/File/HexColor.h"

namespace {

template <typename E> void applyWord(const QString& word, E& target) {
    if (const auto value = enumFromRawValue<E>(word)) {
        target = *value;
    }
}

// Absent and unknown words both come out as solid, so applying a snapshot without a material
// replaces the target's material instead of keeping it.
SurfaceMaterial materialOf(const std::optional<QString>& word) {
    return word ? enumFromRawValue<SurfaceMaterial>(*word).value_or(SurfaceMaterial::solid)
                : SurfaceMaterial::solid;
}

} // namespace

StyleSnapshot StyleSnapshot::fromDocument(const CanvasDocument& d) {
    StyleSnapshot s;
    s.color = hexString(d.annotationColor());
    s.lineWidth = d.lineWidth();
    s.arrowStyle = rawValue(d.arrowStyle());
    s.arrowHeadStyle = rawValue(d.arrowHeadStyle());
    s.material = rawValue(d.material());
    s.arrowReversed = d.arrowReversed();
    s.arrowBend = d.arrowBend();
    s.arrowheadAngle = d.arrowheadAngle();
    s.shapeFill = rawValue(d.shapeFill());
    s.fontSize = d.fontSize();
    s.textStyle = rawValue(d.textStyle());
    s.textTraits = d.textTraits();
    s.emojiSize = d.emojiSize();
    s.counterSize = d.counterSize();
    return s;
}

StyleSnapshot StyleSnapshot::fromElement(const CanvasElement& e, const CanvasDocument& document) {
    // The document's values come first because the element is not read for the emoji and counter
    // sizes; those two stay the document's.
    StyleSnapshot s = fromDocument(document);
    s.color = hexString(e.color);
    s.lineWidth = e.lineWidth;
    s.arrowStyle = rawValue(e.arrowStyle);
    s.arrowHeadStyle = rawValue(e.arrowHeadStyle);
    s.material = rawValue(e.material);
    s.arrowReversed = e.arrowReversed;
    s.arrowBend = e.arrowBend;
    s.arrowheadAngle = e.arrowheadAngle;
    s.shapeFill = rawValue(e.fill);
    s.fontSize = e.fontSize;
    s.textStyle = rawValue(e.textStyle);
    s.textTraits = e.textTraits;
    return s;
}

void StyleSnapshot::applyToDocument(CanvasDocument& d) const {
    // A colour text that does not parse leaves the document's colour in place.
    if (const auto c = colorFromHex(color)) {
        d.setAnnotationColor(*c);
    }
    d.setLineWidth(lineWidth);
    // Starting from the current value means an unknown word sets the document back to what it
    // already had.
    ArrowStyle style = d.arrowStyle();
    applyWord(arrowStyle, style);
    d.setArrowStyle(style);
    ArrowHeadStyle head = d.arrowHeadStyle();
    applyWord(arrowHeadStyle, head);
    d.setArrowHeadStyle(head);
    d.setMaterialValue(materialOf(material));
    d.setArrowReversed(arrowReversed);
    d.setArrowBend(arrowBend);
    d.setArrowheadAngle(arrowheadAngle);
    ShapeFill fill = d.shapeFill();
    applyWord(shapeFill, fill);
    d.setShapeFill(fill);
    d.setFontSize(fontSize);
    TextFontStyle text = d.textStyle();
    applyWord(textStyle, text);
    d.setTextStyle(text);
    d.setTextTraits(textTraits);
    // The counter size is left out because it is also the side of markers already placed, so
    // applying it here would resize them.
    d.setEmojiSize(emojiSize);
}

void StyleSnapshot::applyToElement(CanvasElement& e) const {
    using T = CanvasElementKind::Type;
    if (e.acceptsColor()) {
        if (const auto c = colorFromHex(color)) {
            e.color = *c;
        }
    }
    e.lineWidth = lineWidth;
    applyWord(arrowStyle, e.arrowStyle);
    applyWord(arrowHeadStyle, e.arrowHeadStyle);
    // Kinds outside this list keep the material they have.
    switch (e.type()) {
    case T::text:
    case T::arrow:
    case T::line:
    case T::counter:
    case T::rectangle:
    case T::ellipse:
        e.material = materialOf(material);
        break;
    default:
        break;
    }
    e.arrowReversed = arrowReversed;
    e.arrowBend = arrowBend;
    e.arrowheadAngle = arrowheadAngle;
    applyWord(shapeFill, e.fill);
    // The font size, text style and traits of other kinds stay untouched.
    if (e.isKind(T::text)) {
        e.fontSize = fontSize;
        applyWord(textStyle, e.textStyle);
        e.textTraits = textTraits;
    }
}
