#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class CanvasView;

// A part of the canvas view that assistive tools see as an element of its own though no widget
// stands for it (a canvas element, the magnifier's source handle): a button without children under
// the canvas view, in the view's window, with actions. Subclasses say what it is called, where it
// is, its state and what its actions do.
class CanvasPartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit CanvasPartInterface(CanvasView& view);

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Button; }
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    // A rectangle in the view's own coordinates, on the screen; empty once the view is gone.
    QRect onScreen(const QRectF& inView) const;

    QPointer<CanvasView> m_view;
};
