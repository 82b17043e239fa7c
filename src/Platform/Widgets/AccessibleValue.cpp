#include "Platform/Widgets/AccessibleValue.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

const char* const valueProperty = "vistrolaAccessibleValue";
const char* const chosenProperty = "vistrolaAccessibleChosen";
const char* const expandedProperty = "vistrolaAccessibleExpanded";
const char* const pressName = "vistrola.accessiblePress";

// What a press through assistive tools runs on a control that is no QAbstractButton; a child of
// the control, so it lives as long as the control.
class PressHandler : public QObject {
public:
    PressHandler(QWidget& control, std::function<void()> press)
        : QObject(&control), m_press(std::move(press)) {
        setObjectName(QLatin1String(pressName));
    }
    void press() const { m_press(); }
    void setPress(std::function<void()> press) { m_press = std::move(press); }

private:
    std::function<void()> m_press;
};

// Only a PressHandler carries its name.
PressHandler* pressHandler(const QObject& control) {
    return static_cast<PressHandler*>(
        control.findChild<QObject*>(QLatin1String(pressName), Qt::FindDirectChildrenOnly));
}

bool describedHere(const QObject& object) {
    return object.property(valueProperty).isValid() || object.property(chosenProperty).isValid() ||
           object.property(expandedProperty).isValid() || pressHandler(object);
}

// A control's text of this kind, given what the toolkit says of it: the value is the described
// one, and the description carries it too.
QString describedText(const QWidget& control, QAccessible::Text kind, const QString& toolkitText) {
    const QString value = control.property(valueProperty).toString();
    switch (kind) {
    case QAccessible::Value:
        return value;
    case QAccessible::Description:
        return describedWithValue(value, toolkitText);
    default:
        return toolkitText;
    }
}

// A button, or a widget that behaves as one, as the toolkit describes it, with a value and the
// chosen or expanded state.
class DescribedControlInterface : public QAccessibleWidget {
public:
    explicit DescribedControlInterface(QWidget& control) : QAccessibleWidget(&control, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        return describedText(*widget(), kind, QAccessibleWidget::text(kind));
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const QVariant chosen = widget()->property(chosenProperty); chosen.isValid()) {
            state.checkable = true;
            state.selectable = true;
            state.checked = chosen.toBool();
            state.selected = chosen.toBool();
        }
        if (const QVariant expanded = widget()->property(expandedProperty); expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !expanded.toBool();
        }
        return state;
    }
    QStringList actionNames() const override {
        return button() || pressHandler(*widget()) ? QStringList{pressAction()}
                                                   : QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || !widget()->isEnabled()) {
            return;
        }
        if (button()) {
            button()->click();
        } else if (const PressHandler* handler = pressHandler(*widget())) {
            handler->press();
        }
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }
};

// A slider read out by the text it shows ("24 px"), its range and steps those of its track.
class ValuedSliderInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValuedSliderInterface(QAbstractSlider& slider)
        : QAccessibleWidget(&slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return describedText(*widget(), kind, QAccessibleWidget::text(kind));
    }
    QVariant currentValue() const override { return slider().value(); }
    void setCurrentValue(const QVariant& value) override {
        if (slider().isEnabled()) {
            slider().setValue(value.toInt());
        }
    }
    QVariant maximumValue() const override { return slider().maximum(); }
    QVariant minimumValue() const override { return slider().minimum(); }
    QVariant minimumStepSize() const override { return slider().singleStep(); }

private:
    QAbstractSlider& slider() const { return *static_cast<QAbstractSlider*>(widget()); }
};

QAccessibleInterface* describedControlInterface(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !describedHere(*object)) {
        return nullptr;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(object)) {
        return new ValuedSliderInterface(*slider);
    }
    return new DescribedControlInterface(*static_cast<QWidget*>(object));
}

// Makes sure tools read the control through our interfaces: the toolkit may have made the
// control's interface already (setting its text does), and the next query then makes ours.
void readThroughOurs(QWidget& control) {
    static const bool installed = [] {
        QAccessible::installFactory(describedControlInterface);
        return true;
    }();
    (void)installed;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&control);
    if (made && !dynamic_cast<DescribedControlInterface*>(made) &&
        !dynamic_cast<ValuedSliderInterface*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

// Sets one of the described properties and makes sure tools read the control through ours.
void describe(QWidget& control, const char* property, const QVariant& value) {
    const bool changed = control.property(property) != value;
    control.setProperty(property, value);
    readThroughOurs(control);
    if (!changed || !QAccessible::isActive()) {
        return;
    }
    if (property == valueProperty) {
        announceSpokenValue(control, value);
    } else {
        QAccessible::State states;
        states.checked = states.selected = property == chosenProperty;
        states.expanded = states.collapsed = property == expandedProperty;
        QAccessibleStateChangeEvent event(&control, states);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

QString describedWithValue(const QString& value, const QString& description) {
    if (value.isEmpty() || description.isEmpty()) {
        return value.isEmpty() ? description : value;
    }
    return value + QStringLiteral(". ") + description;
}

void announceSpokenValue(QObject& control, const QVariant& value) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleValueChangeEvent valueEvent(&control, value);
    QAccessible::updateAccessibility(&valueEvent);
    QAccessibleEvent descriptionEvent(&control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&descriptionEvent);
}

void setAccessibleValue(QWidget& control, const QString& value) {
    describe(control, valueProperty, value);
}

void setAccessibleChosen(QAbstractButton& button, bool chosen) {
    describe(button, chosenProperty, chosen);
}

void setAccessibleExpanded(QAbstractButton& button, bool expanded) {
    describe(button, expandedProperty, expanded);
}

void setAccessiblePress(QWidget& control, std::function<void()> press) {
    if (PressHandler* handler = pressHandler(control)) {
        handler->setPress(std::move(press));
        return;
    }
    new PressHandler(control, std::move(press));
    readThroughOurs(control);
}

void setAccessibleNameQuietly(QWidget& control, const QString& name) {
    if (control.accessibleName() != name) {
        control.setAccessibleName(name);
    }
}

void setAccessibleDescriptionQuietly(QWidget& control, const QString& description) {
    if (control.accessibleDescription() != description) {
        control.setAccessibleDescription(description);
    }
}

void setValueLabel(QLabel& label, const QString& shown, const QString& spoken) {
    // Named first: a label with a name of its own says nothing when its text changes.
    setAccessibleNameQuietly(label, spoken);
    if (label.text() != shown) {
        label.setText(shown);
    }
}
