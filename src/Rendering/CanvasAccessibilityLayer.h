#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <optional>

class CanvasDocument;
struct CanvasElement;

// What assistive technologies learn about the canvas, which draws its elements as pictures: one
// accessible element per element that is not hidden, in the document's order, with a spoken label
// by kind, its selection and lock state, a hint, and a default action that selects it; and, while
// the canvas is driven from the keyboard, a focus ring around the one selected element.
struct ElementAccessibilityElement {
    QUuid id;
    // The element's axis-aligned bounds on the canvas, at least 1 point wide and tall.
    QRectF box;
    QString label;
    bool selected = false;
    bool locked = false;

    // "Selected" or empty.
    QString value() const;
    // "Locked", or how to use it.
    QString hint() const;
    bool operator==(const ElementAccessibilityElement&) const = default;
};

namespace CanvasAccessibilityLayer {

// "Image", "Text: <text>" ("Text, empty"), "Emoji <emoji>", "Step 3", "Arrow", …
QString elementLabel(const CanvasElement& element);
QList<ElementAccessibilityElement> elements(const CanvasDocument& document);
// The default action: the element becomes the selection (widened to its group), the select tool
// is chosen.
void activate(CanvasDocument& document, const QUuid& id);

// The keyboard focus ring in canvas points: the selected element's bounds grown by 5 s on every
// side, stroked 2.5 s wide with corners of 4 s, where s = 1 / max(zoom, 0.2). None unless
// `keyboardFocus` is on and exactly one existing element is selected.
struct FocusRing {
    QRectF frame;
    double lineWidth = 0;
    double cornerRadius = 0;
};
std::optional<FocusRing> focusRing(const CanvasDocument& document, bool keyboardFocus);

} // namespace CanvasAccessibilityLayer
