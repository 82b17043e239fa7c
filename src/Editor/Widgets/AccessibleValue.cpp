/*
 * Gives a button a value for assistive tools by keeping it in a dynamic property and serving it
 * through an accessible interface of its own. The first setAccessibleValue call installs the
 * factory; each call then stores the property, discards an interface of another kind and announces
 * the value.
 */
#include "Editor/Widgets/AccessibleValue.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>

namespace {

const char* const valueProperty = "vistrolaAccessibleValue";

// A push button as the toolkit describes one, with a value.
class ValuedButtonInterface : public QAccessibleWidget {
public:
    explicit ValuedButtonInterface(QAbstractButton& button)
        : QAccessibleWidget(&button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return widget()->property(valueProperty).toString();
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && widget()->isEnabled()) {
            // The constructor accepts nothing but a QAbstractButton, so the cast holds.
            static_cast<QAbstractButton*>(widget())->click();
        }
    }
};

QAccessibleInterface* valuedButtonInterface(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && button->property(valueProperty).isValid()) {
        return new ValuedButtonInterface(*button);
    }
    // Null leaves the object to the other factories and to Qt's own interfaces.
    return nullptr;
}

} // namespace

void setAccessibleValue(QAbstractButton& button, const QString& value) {
    // The static initialiser runs once, so later calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(valuedButtonInterface);
        return true;
    }();
    (void)installed;
    // Stored before the query below, because the factory turns down a button without this
    // property.
    button.setProperty(valueProperty, value);
    // The toolkit may have made the button's interface already (setting its text does): the
    // next query makes ours.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&button);
    if (made && !dynamic_cast<ValuedButtonInterface*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(&button, value);
        QAccessible::updateAccessibility(&event);
    }
}
