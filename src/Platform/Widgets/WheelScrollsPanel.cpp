/*
 * Redirects wheel events from value controls to the marked scroll area around them. One filter on
 * the application sees the events of all widgets, and a property on the panel tells it where to
 * act. Mark a panel before its controls are first shown, because their focus policy is adjusted
 * only when they are polished.
 */
#include "Platform/Widgets/WheelScrollsPanel.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace {

const char* const scrollsPanelProperty = "vistrola.wheelScrollsPanel";

bool changesWithTheWheel(const QWidget* widget) {
    // A scroll bar is the panel's own: the wheel over it scrolls, as it should.
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           (qobject_cast<const QAbstractSlider*>(widget) && !widget->inherits("QScrollBar"));
}

// The nearest panel around `widget` that passes the wheel on; none outside such a panel.
QAbstractScrollArea* panelAround(const QWidget* widget) {
    // Scroll areas without the mark are passed over, so a control inside an unmarked area nested
    // in a marked panel still finds the panel.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(parent);
        if (area && area->property(scrollsPanelProperty).toBool()) {
            return area;
        }
    }
    return nullptr;
}

// Watches every widget of the program, since a panel's controls come and go as it rebuilds.
class PanelWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !changesWithTheWheel(widget)) {
            return false;
        }
        QAbstractScrollArea* panel = panelAround(widget);
        if (!panel) {
            return false;
        }
        if (event->type() == QEvent::Polish) {
            // WheelFocus would let a notch focus the control, and the focus test below would then
            // leave the wheel to it. StrongFocus keeps click and Tab.
            if (widget->focusPolicy() == Qt::WheelFocus) {
                widget->setFocusPolicy(Qt::StrongFocus);
            }
            // Polish goes on to the widget, which still needs it for its own set-up.
            return false;
        }
        if (widget->hasFocus()) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* viewport = panel->viewport();
        // The event carries a position local to its receiver, so the point is mapped anew for the
        // viewport.
        const QPointF position = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(position, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                              wheel->source());
        // This passes through the same filter again, but a plain viewport is no value control and
        // is let through, so nothing loops.
        QCoreApplication::sendEvent(viewport, &forwarded);
        // Swallows the original event, so the control keeps its value.
        return true;
    }
};

} // namespace

void wheelScrollsPanel(QAbstractScrollArea& panel) {
    static PanelWheelGuard* guard = nullptr;
    if (!guard) {
        // Owned by the application object, which therefore has to exist before the first call.
        guard = new PanelWheelGuard(qApp);
        qApp->installEventFilter(guard);
    }
    panel.setProperty(scrollsPanelProperty, true);
}
