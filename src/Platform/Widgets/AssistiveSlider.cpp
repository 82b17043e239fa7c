/*
 * Presents a slider to assistive tools in the units its owner works with. Qt asks the factory for
 * an interface to each AssistiveSlider, and that interface keeps no value: each query calls the
 * owner's `read` through reading(). Changes come in as a number or as an increase or decrease
 * action, pass through setAssistiveValue and reach the owner's `set`. The new value is then read
 * back and announced if its words differ from the last ones announced. QSlider's own position and
 * range are not touched here.
 */
#include "Platform/Widgets/AssistiveSlider.h"

#include "Platform/Widgets/AccessibleValue.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <cmath>

namespace {

// What assistive tools see of an AssistiveSlider: a slider with its own value, bounds and steps.
class AssistiveSliderInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AssistiveSliderInterface(AssistiveSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return slider()->reading().spoken;
        }
        if (kind == QAccessible::Description) {
            return describedWithValue(slider()->reading().spoken, QAccessibleWidget::text(kind));
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return slider()->reading().value; }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok) {
            slider()->setAssistiveValue(number);
        }
    }
    QVariant maximumValue() const override { return slider()->reading().maximum; }
    QVariant minimumValue() const override { return slider()->reading().minimum; }
    QVariant minimumStepSize() const override {
        const AssistiveSlider::Reading reading = slider()->reading();
        // The same twentieth that stepAssistively moves by: a range of 0 to 200 gives 10.
        return (reading.maximum - reading.minimum) / 20;
    }

    QStringList actionNames() const override {
        if (!slider()->isEnabled()) {
            return {};
        }
        return {increaseAction(), decreaseAction()};
    }
    void doAction(const QString& name) override {
        if (!slider()->isEnabled()) {
            return;
        }
        if (name == increaseAction()) {
            slider()->stepAssistively(+1);
        } else if (name == decreaseAction()) {
            slider()->stepAssistively(-1);
        }
    }

private:
    AssistiveSlider* slider() const { return static_cast<AssistiveSlider*>(widget()); }
};

QAccessibleInterface* assistiveSliderFactory(const QString& className, QObject* object) {
    // Qt tries the class name of the object and then those of its base classes, so a subclass of
    // AssistiveSlider gets this interface too unless a factory answers for its own name.
    if (className == QLatin1String("AssistiveSlider") && object && object->isWidgetType()) {
        return new AssistiveSliderInterface(static_cast<AssistiveSlider*>(object));
    }
    return nullptr;
}

} // namespace

AssistiveSlider::AssistiveSlider(Read read, Set set, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_read(std::move(read)), m_set(std::move(set)) {
    // A static local runs its initialiser once, so the factory is installed with the first slider
    // and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(assistiveSliderFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void AssistiveSlider::setAssistiveValue(double value) {
    const Reading now = reading();
    // NaN has to be stopped here, since std::clamp would hand it through unchanged. The clamp also
    // needs minimum to be no greater than maximum.
    if (!isEnabled() || !std::isfinite(value)) {
        return;
    }
    m_set(std::clamp(value, now.minimum, now.maximum));
    announceValue();
}

void AssistiveSlider::stepAssistively(int direction) {
    if (direction == 0) {
        return;
    }
    const Reading now = reading();
    const double step = (now.maximum - now.minimum) / 20;
    // Near an end the clamp shortens the step: at 98 in a range of 0 to 100 the step is 5, and 103
    // becomes 100.
    setAssistiveValue(now.value + (direction > 0 ? step : -step));
}

void AssistiveSlider::announceValue() {
    const QString text = reading().spoken;
    if (text == m_announced) {
        return;
    }
    m_announced = text;
    announceSpokenValue(*this, reading().value);
}
