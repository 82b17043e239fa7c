/*
 * Builds canvas elements, compares them field by field, and derives display wording, a symbol name
 * and colour support from an element's kind. The naming methods switch on `kind.type`; the layer
 * title adds content for texts, emoji and counters and falls back on the kind title for the rest.
 * Equality hands the content to CanvasElementKind, so comparing two pictures can cost a pass over
 * their pixels. The lookup at the end returns a pointer into the caller's list.
 */
#include "Document/Element/CanvasElement.h"

#include "Document/File/HexColor.h"

#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <algorithm>

// `bounded(4294967295u)` gives 0 to 4294967294, so adding 1 gives 1 to 4294967295 without wrapping
// to 0. A default-constructed element keeps seed 1 instead.
CanvasElement::CanvasElement(const QUuid& id, const CanvasElementKind& kind, QPointF position, QSizeF size)
    : id(id), kind(kind), position(position), size(size),
      randomSeed(QRandomGenerator::system()->bounded(4294967295u) + 1u) {}

// The chain stops at the first difference, and `id` comes first, so a copy under a new id is
// unequal before any content is compared. Plain doubles compare exactly; a NaN rotation makes an
// element unequal even to itself. A field added to the struct has to be added here by hand.
bool CanvasElement::operator==(const CanvasElement& o) const {
    // Every stored field takes part, the picture styling included, so no edit goes unnoticed.
    return id == o.id && kind == o.kind && position == o.position && size == o.size &&
           rotation == o.rotation && sameColor(color, o.color) && lineWidth == o.lineWidth &&
           arrowStyle == o.arrowStyle && arrowHeadStyle == o.arrowHeadStyle && material == o.material &&
           arrowReversed == o.arrowReversed && arrowBend == o.arrowBend &&
           arrowheadAngle == o.arrowheadAngle && randomSeed == o.randomSeed && opacity == o.opacity &&
           cornerRadius == o.cornerRadius && shadow == o.shadow && shadowEnabled == o.shadowEnabled &&
           shadowOpacity == o.shadowOpacity && shadowOffset == o.shadowOffset &&
           borderWidth == o.borderWidth && sameColor(borderColor, o.borderColor) && fontSize == o.fontSize &&
           textStyle == o.textStyle && textWrapWidth == o.textWrapWidth && fill == o.fill &&
           textHasBackdrop == o.textHasBackdrop && blurRadius == o.blurRadius && redaction == o.redaction &&
           cropRect == o.cropRect && magnifierSource == o.magnifierSource &&
           magnifierZoom == o.magnifierZoom && magnifierShape == o.magnifierShape && isLocked == o.isLocked &&
           isHidden == o.isHidden && naturalSize == o.naturalSize && anchoredTo == o.anchoredTo &&
           anchorCenter == o.anchorCenter && anchorSize == o.anchorSize &&
           anchorRotation == o.anchorRotation && groupID == o.groupID && calloutTarget == o.calloutTarget &&
           calloutStyle == o.calloutStyle && calloutAttachment == o.calloutAttachment &&
           startAttachment == o.startAttachment && endAttachment == o.endAttachment &&
           framePreset == o.framePreset && frameURL == o.frameURL && textTraits == o.textTraits;
}

QString CanvasElement::kindTitle() const {
    using T = CanvasElementKind::Type;
    switch (kind.type) {
    case T::image:
        return QStringLiteral("Image");
    case T::text:
        return QStringLiteral("Text");
    case T::emoji:
        return QStringLiteral("Emoji");
    case T::arrow:
        return QStringLiteral("Arrow");
    case T::line:
        return QStringLiteral("Line");
    case T::highlight:
        return QStringLiteral("Highlight");
    case T::draw:
        return QStringLiteral("Draw");
    // layerTitle() builds its numbered title on the same word, so the two have to change together.
    case T::counter:
        return QStringLiteral("Step");
    case T::rectangle:
        return QStringLiteral("Rectangle");
    case T::ellipse:
        return QStringLiteral("Ellipse");
    case T::blur:
        return QStringLiteral("Blur");
    case T::magnifier:
        return QStringLiteral("Magnifier");
    }
    // Reached when `type` holds a value outside the cases above. Without a default case, compilers
    // can warn about a kind that was left out.
    return {};
}

QString CanvasElement::layerTitle() const {
    using T = CanvasElementKind::Type;
    switch (kind.type) {
    case T::text: {
        // Trimming affects the two ends; a line break inside the text stays in the title.
        const QString trimmed = kind.text.trimmed();
        // A text of nothing but whitespace would give a blank title, so it takes the kind's name.
        if (trimmed.isEmpty()) {
            return QStringLiteral("Text");
        }
        // The first 28 user-perceived characters.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
        int count = 0;
        qsizetype end = 0;
        // The finder returns -1 past the last boundary. "Hello" moves `end` from 1 to 5, the sixth
        // call fails and the whole word is kept; 28 emoji of two UTF-16 units each give `end` =
        // 56, so no character is cut in half.
        while (count < 28 && finder.toNextBoundary() >= 0) {
            end = finder.position();
            ++count;
        }
        return trimmed.left(end);
    }
    case T::emoji:
        return QStringLiteral("Emoji ") + kind.text;
    case T::counter:
        return QStringLiteral("Step ") + QString::number(kind.number);
    default:
        return kindTitle();
    }
}

QString CanvasElement::symbolName() const {
    using T = CanvasElementKind::Type;
    switch (kind.type) {
    case T::image:
        return QStringLiteral("photo");
    case T::text:
        return QStringLiteral("textformat");
    case T::emoji:
        return QStringLiteral("face.smiling");
    case T::arrow:
        return QStringLiteral("arrow.up.right");
    case T::line:
        return QStringLiteral("line.diagonal");
    case T::highlight:
        return QStringLiteral("highlighter");
    case T::draw:
        return QStringLiteral("pencil.tip");
    case T::counter:
        return QStringLiteral("number.circle");
    case T::rectangle:
        return QStringLiteral("rectangle");
    case T::ellipse:
        return QStringLiteral("circle");
    case T::blur:
        return QStringLiteral("eye.slash");
    case T::magnifier:
        return QStringLiteral("plus.magnifyingglass");
    }
    return {};
}

// For a blur the answer depends on the current redaction mode, so it can change during the
// element's life. A kind not listed here accepts colour.
bool CanvasElement::acceptsColor() const {
    using T = CanvasElementKind::Type;
    switch (kind.type) {
    case T::image:
    case T::emoji:
        return false;
    case T::blur:
        return redaction == RedactionMode::block;
    default:
        return true;
    }
}

const CanvasElement* findElement(const QList<CanvasElement>& elements, const std::optional<QUuid>& id) {
    // Turning away a null id first keeps a default-constructed element, whose own id is null, from
    // being found.
    if (!id || id->isNull()) {
        return nullptr;
    }
    const auto found = std::find_if(elements.cbegin(), elements.cend(),
                                    [&](const CanvasElement& element) { return element.id == *id; });
    // The pointer refers to the list's own storage and is valid until the list is changed or
    // destroyed.
    return found != elements.cend() ? &*found : nullptr;
}
