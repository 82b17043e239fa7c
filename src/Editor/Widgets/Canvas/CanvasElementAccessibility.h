#pragma once

#include <QAccessible>
#include <QHash>
#include <QUuid>

class CanvasView;
class QAccessibleInterface;

// The canvas's elements as accessible children of the canvas view (the canvas draws them as
// pictures): one button per element that is not hidden, in the document's order, named by kind
// ("Step 3", "Text, empty"), valued "Selected" when selected, with the hint "Locked" on locked ones,
// and a press action that selects it. Interfaces are made once per element and kept while the
// view lives.
class CanvasElementAccessibility {
public:
    explicit CanvasElementAccessibility(CanvasView& view);
    ~CanvasElementAccessibility();
    CanvasElementAccessibility(const CanvasElementAccessibility&) = delete;
    CanvasElementAccessibility& operator=(const CanvasElementAccessibility&) = delete;

    int count() const;
    QAccessibleInterface* child(int index) const;
    // -1 when `child` is not one of the element interfaces shown now.
    int indexOf(const QAccessibleInterface* child) const;
    // The topmost element under a point on the screen.
    QAccessibleInterface* childAt(int x, int y) const;

private:
    QAccessibleInterface* interfaceFor(const QUuid& id) const;

    CanvasView& m_view;
    mutable QHash<QUuid, QAccessible::Id> m_ids;
};
