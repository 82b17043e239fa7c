/*
 * Ties a canvas part to the view's window and accessible parent through a guarded pointer, so that
 * calls after the view is gone give null or an empty rectangle.
 */
#include "Editor/Widgets/Canvas/CanvasPartInterface.h"

#include "Editor/Widgets/Canvas/CanvasView.h"

#include <QWindow>

CanvasPartInterface::CanvasPartInterface(CanvasView& view) : m_view(&view) {}

QWindow* CanvasPartInterface::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CanvasPartInterface::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

void* CanvasPartInterface::interface_cast(QAccessible::InterfaceType type) {
    // The cast yields the address of the action base, which a void pointer could not be adjusted
    // to later.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QRect CanvasPartInterface::onScreen(const QRectF& inView) const {
    if (!m_view)
        return {};
    // Rounded outwards: 10.4 to 20.2 becomes 10 to 21.
    const QRect pixels = inView.toAlignedRect();
    return QRect(m_view->mapToGlobal(pixels.topLeft()), pixels.size());
}
