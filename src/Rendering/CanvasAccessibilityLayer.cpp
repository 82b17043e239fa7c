/*
 * Turns the document's elements into a flat list of accessible items and works out the keyboard
 * focus ring. The list is built anew from the document on each call and holds copies, so it does
 * not follow later edits. Activation is the one place here that changes the document.
 */
#include "Rendering/CanvasAccessibilityLayer.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/EditorTool.h"
#include "Document/Element/CanvasElement.h"

#include <algorithm>

QString ElementAccessibilityElement::value() const {
    return selected ? QStringLiteral("Selected") : QString();
}

QString ElementAccessibilityElement::hint() const {
    return locked ? QStringLiteral("Locked")
                  : QStringLiteral("Selects it. Arrow keys nudge, Delete removes.");
}

namespace CanvasAccessibilityLayer {

QString elementLabel(const CanvasElement& element) {
    using Type = CanvasElementKind::Type;
    const CanvasElementKind& kind = element.kind;
    switch (kind.type) {
    case Type::image:
        return QStringLiteral("Image");
    case Type::text: {
        // Text of nothing but white space trims to nothing and is announced as empty.
        const QString text = kind.text.trimmed();
        return text.isEmpty() ? QStringLiteral("Text, empty") : QStringLiteral("Text: ") + text;
    }
    case Type::emoji:
        return QStringLiteral("Emoji ") + kind.text;
    case Type::arrow:
        return QStringLiteral("Arrow");
    case Type::line:
        return QStringLiteral("Line");
    case Type::highlight:
        return QStringLiteral("Highlight");
    case Type::draw:
        return QStringLiteral("Draw");
    case Type::counter:
        return QStringLiteral("Step ") + QString::number(kind.number);
    case Type::rectangle:
        return QStringLiteral("Rectangle");
    case Type::ellipse:
        return QStringLiteral("Ellipse");
    case Type::blur:
        return QStringLiteral("Blur");
    case Type::magnifier:
        return QStringLiteral("Magnifier");
    }
    // The switch has no default, so a new element type needs its own case or it ends up here with
    // an empty label.
    return QString();
}

QList<ElementAccessibilityElement> elements(const CanvasDocument& document) {
    QList<ElementAccessibilityElement> list;
    const QSet<QUuid>& selection = document.selectedIDs();
    for (const CanvasElement& element : document.elements()) {
        if (element.isHidden) {
            continue;
        }
        const QRectF bounds = element.bounds();
        // Widens thin elements around their centre: a level line with bounds 100 by 0 at y = 50
        // gets a box from y = 49.5 to 50.5.
        const QSizeF size(std::max(1.0, bounds.width()), std::max(1.0, bounds.height()));
        const QRectF box(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
        list.append(
            {element.id, box, elementLabel(element), selection.contains(element.id), element.isLocked});
    }
    return list;
}

void activate(CanvasDocument& document, const QUuid& id) {
    document.select(id, false);
    document.setTool(EditorTool::select);
}

std::optional<FocusRing> focusRing(const CanvasDocument& document, bool keyboardFocus) {
    if (!keyboardFocus || document.selectedIDs().size() != 1) {
        return std::nullopt;
    }
    // The size check above makes begin() valid to dereference. The selected id may still match no
    // element, which gives no ring.
    const std::optional<CanvasElement> selected = document.element(*document.selectedIDs().begin());
    if (!selected) {
        return std::nullopt;
    }
    // Dividing by the zoom keeps the ring the same size on screen: zoom 0.5 gives s = 2, so 10
    // points of growth and a stroke of 5. Below zoom 0.2, s stays at 5.
    const double s = 1 / std::max(document.zoom(), 0.2);
    const QRectF bounds = selected->bounds();
    return FocusRing{bounds.adjusted(-5 * s, -5 * s, 5 * s, 5 * s), 2.5 * s, 4 * s};
}

} // namespace CanvasAccessibilityLayer
