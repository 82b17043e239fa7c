/*
 * Answers assistive tools' questions about canvas elements by asking the document afresh. An
 * interface holds just the view and an element's id, and looks the rest up through current(), so
 * once its element is no longer listed it turns invalid instead of reporting old data.
 * CanvasElementAccessibility orders the children as CanvasAccessibilityLayer::elements lists them.
 * It registers an interface with Qt when one is first needed and keeps the registered id in m_ids
 * until its own destruction.
 */
#include "Editor/Widgets/Canvas/CanvasElementAccessibility.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Widgets/Canvas/CanvasPartInterface.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Rendering/CanvasAccessibilityLayer.h"

#include <QAccessibleInterface>

namespace {

class ElementInterface : public CanvasPartInterface {
public:
    ElementInterface(CanvasView& view, const QUuid& id) : CanvasPartInterface(view), m_id(id) {}

    bool isValid() const override { return current().has_value(); }

    QString text(QAccessible::Text kind) const override {
        const std::optional<ElementAccessibilityElement> element = current();
        if (!element)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return element->label;
        case QAccessible::Value:
            return element->value();
        case QAccessible::Help:
            return element->hint();
        case QAccessible::Description:
            return describedWithValue(element->value(), element->hint());
        default:
            return {};
        }
    }
    // The box is in canvas points, so it is zoomed and moved to where the canvas stands in the
    // view: at zoom 2 with the canvas at (100, 50), a box at (10, 20) of 30 by 40 lies at (120,
    // 90) and measures 60 by 80.
    QRect rect() const override {
        const std::optional<ElementAccessibilityElement> element = current();
        if (!element || !m_view)
            return {};
        const double zoom = m_view->document().zoom();
        const QRectF canvas = m_view->canvasRect();
        return onScreen(QRectF(canvas.topLeft() + element->box.topLeft() * zoom, element->box.size() * zoom));
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const std::optional<ElementAccessibilityElement> element = current();
        // An interface outlives its element in Qt's registry, so a tool still holding one is told
        // that there is nothing to see.
        state.invisible = !element;
        state.selectable = true;
        state.selected = element && element->selected;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // The element may have gone since the tool read the action names, so it is looked up again
        // before the press acts on it.
        if (name == pressAction() && m_view && isValid())
            CanvasAccessibilityLayer::activate(m_view->document(), m_id);
    }

private:
    // Builds the whole element list for a single lookup, and returns a copy because that list ends
    // with the loop. Empty when the view is gone or the id is no longer listed.
    std::optional<ElementAccessibilityElement> current() const {
        if (!m_view)
            return std::nullopt;
        for (const ElementAccessibilityElement& element :
             CanvasAccessibilityLayer::elements(m_view->document()))
            if (element.id == m_id)
                return element;
        return std::nullopt;
    }

    QUuid m_id;
};

} // namespace

CanvasElementAccessibility::CanvasElementAccessibility(CanvasView& view) : m_view(view) {}

CanvasElementAccessibility::~CanvasElementAccessibility() {
    // Qt's registry owns the interfaces, so they are deleted through it by id rather than
    // directly.
    for (const QAccessible::Id id : std::as_const(m_ids))
        QAccessible::deleteAccessibleInterface(id);
}

int CanvasElementAccessibility::count() const {
    return int(CanvasAccessibilityLayer::elements(m_view.document()).size());
}

QAccessibleInterface* CanvasElementAccessibility::interfaceFor(const QUuid& id) const {
    auto found = m_ids.constFind(id);
    // Registering once per id keeps the interface a tool holds the same across calls. The entry
    // stays after its element is removed, and serves again if that id comes back.
    if (found == m_ids.constEnd())
        found = m_ids.insert(id, QAccessible::registerAccessibleInterface(new ElementInterface(m_view, id)));
    return QAccessible::accessibleInterface(*found);
}

QAccessibleInterface* CanvasElementAccessibility::child(int index) const {
    const QList<ElementAccessibilityElement> elements = CanvasAccessibilityLayer::elements(m_view.document());
    if (index < 0 || index >= elements.size())
        return nullptr;
    return interfaceFor(elements[index].id);
}

int CanvasElementAccessibility::indexOf(const QAccessibleInterface* child) const {
    const QList<ElementAccessibilityElement> elements = CanvasAccessibilityLayer::elements(m_view.document());
    // Looks in m_ids without registering: an element whose interface was never made cannot be the
    // child asked about.
    for (int index = 0; index < elements.size(); ++index) {
        const auto found = m_ids.constFind(elements[index].id);
        if (found != m_ids.constEnd() && QAccessible::accessibleInterface(*found) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface* CanvasElementAccessibility::childAt(int x, int y) const {
    const QList<ElementAccessibilityElement> elements = CanvasAccessibilityLayer::elements(m_view.document());
    // Later elements lie on top, so the search runs from the end and the first hit is the topmost.
    // Both the point and rect() are in screen coordinates.
    for (qsizetype index = elements.size() - 1; index >= 0; --index) {
        QAccessibleInterface* element = interfaceFor(elements[index].id);
        if (element->rect().contains(x, y))
            return element;
    }
    return nullptr;
}
