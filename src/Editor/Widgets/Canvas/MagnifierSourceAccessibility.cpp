/*
 * Gives assistive tools a tree for the canvas view that holds more than its child widgets.
 * install() registers a factory with Qt; for a CanvasView it returns an interface that adds the
 * canvas's elements and, while the view's pointer object reports a source handle rectangle, one
 * handle. The handle's place and visibility are read from that rectangle at each call, so nothing
 * has to be told when it comes or goes. Its actions go back to the same pointer object as nudges.
 */
#include "Editor/Widgets/Canvas/MagnifierSourceAccessibility.h"

#include "Editor/Widgets/Canvas/CanvasElementAccessibility.h"
#include "Editor/Widgets/Canvas/CanvasPartInterface.h"
#include "Editor/Widgets/Canvas/CanvasPointer.h"
#include "Editor/Widgets/Canvas/CanvasView.h"

#include <QAccessibleWidget>
#include <array>

namespace {

struct SourceAction {
    const char* name;
    double dx;
    double dy;
};

// In the order assistive tools list them; up is towards the top of the canvas.
constexpr std::array<SourceAction, 4> sourceActions{{{"Move source left", -1, 0},
                                                     {"Move source right", 1, 0},
                                                     {"Move source up", 0, -1},
                                                     {"Move source down", 0, 1}}};

class SourceHandleInterface : public CanvasPartInterface {
public:
    explicit SourceHandleInterface(CanvasView& view) : CanvasPartInterface(view) {}

    bool isValid() const override { return m_view && m_view->pointer().magnifierSourceHandleRect(); }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return QStringLiteral("Magnifier source");
        case QAccessible::Description:
        case QAccessible::Help:
            return QStringLiteral("Drag to change the magnified area.");
        default:
            return {};
        }
    }
    QRect rect() const override {
        const std::optional<QRectF> handle =
            m_view ? m_view->pointer().magnifierSourceHandleRect() : std::nullopt;
        return handle ? onScreen(*handle) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.movable = true;
        state.invisible = !isValid();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names;
        for (const SourceAction& action : sourceActions)
            names.append(QString::fromLatin1(action.name));
        return names;
    }
    // Looks the name up in the table that actionNames() reads, so the two stay in step. An unknown
    // name, or a call while no handle stands, does nothing; "Move source up" nudges by (0, -1).
    void doAction(const QString& name) override {
        if (!isValid())
            return;
        for (const SourceAction& action : sourceActions)
            if (name == QLatin1String(action.name))
                m_view->pointer().nudgeMagnifierSource(action.dx, action.dy);
    }
};

// The canvas view as the toolkit describes it: its child widgets, then the canvas's elements, then
// the handle.
class CanvasViewInterface : public QAccessibleWidget {
public:
    explicit CanvasViewInterface(CanvasView& view)
        : QAccessibleWidget(&view, QAccessible::Client), m_view(view), m_elements(view) {}
    // The interface registered in handle() would otherwise stay in Qt's cache after this one is
    // gone. An ID of 0 means it was never made.
    ~CanvasViewInterface() override {
        if (m_handleID)
            QAccessible::deleteAccessibleInterface(m_handleID);
    }

    int childCount() const override {
        return QAccessibleWidget::childCount() + m_elements.count() + (handleShown() ? 1 : 0);
    }
    // childCount() and indexOfChild() must keep to the same order as here. With 2 widgets and 3
    // elements, indexes 0 and 1 are widgets, 2 to 4 elements and 5 the handle, or null while none
    // is shown.
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const int elements = m_elements.count();
        if (index < widgets + elements)
            return m_elements.child(index - widgets);
        if (index == widgets + elements && handleShown())
            return handle();
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int widgets = QAccessibleWidget::childCount();
        // Compares only with a handle already made, so asking for an index never creates one. A
        // hidden handle gives -1, since childCount() leaves it out too.
        if (m_handleID && child == QAccessible::accessibleInterface(m_handleID))
            return handleShown() ? widgets + m_elements.count() : -1;
        if (const int element = m_elements.indexOf(child); element >= 0)
            return widgets + element;
        return QAccessibleWidget::indexOfChild(child);
    }
    // The handle is tried first, so it wins where it overlaps a widget or an element.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (handleShown() && handle()->rect().contains(x, y))
            return handle();
        if (QAccessibleInterface* widget = QAccessibleWidget::childAt(x, y))
            return widget;
        return m_elements.childAt(x, y);
    }

private:
    bool handleShown() const { return m_view.pointer().magnifierSourceHandleRect().has_value(); }
    // Made on first use and then kept under its ID while the handle comes and goes, so that
    // callers meet the same interface each time; the ID is mutable because the const lookups
    // create it.
    QAccessibleInterface* handle() const {
        if (!m_handleID)
            m_handleID = QAccessible::registerAccessibleInterface(new SourceHandleInterface(m_view));
        return QAccessible::accessibleInterface(m_handleID);
    }

    CanvasView& m_view;
    CanvasElementAccessibility m_elements;
    mutable QAccessible::Id m_handleID = 0;
};

// Qt passes class names from the object's inheritance chain; null leaves the object to other
// factories. Qt's cache takes over the new interface.
QAccessibleInterface* canvasViewInterface(const QString& key, QObject* object) {
    if (key == QLatin1String(CanvasView::staticMetaObject.className()))
        if (auto* view = qobject_cast<CanvasView*>(object))
            return new CanvasViewInterface(*view);
    return nullptr;
}

} // namespace

namespace MagnifierSourceAccessibility {

// The static's initialiser runs on the first call only, so later calls add no second factory.
void install() {
    static const bool installed = [] {
        QAccessible::installFactory(canvasViewInterface);
        return true;
    }();
    (void)installed;
}

} // namespace MagnifierSourceAccessibility
