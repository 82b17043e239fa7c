/*
 * Ties a slider with whole-number positions to a value held elsewhere and reached through m_edit.
 * A drag runs from begin() through a setValue() for each move to end(), while key steps go through
 * adjust() and assistive tools through the slider's own callbacks. The value read back from m_edit
 * decides the label and, outside a drag, the handle. Position and value are converted by
 * position() and valueAt(), which are inverses up to rounding.
 */
#include "Inspector/Widgets/SliderRow.h"

#include "Inspector/Widgets/InspectorStyle.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/AssistiveSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

SliderRow::SliderRow(CanvasDocument& document, const SliderRowSpec& spec, SliderRowEdit::Read read,
                     SliderRowEdit::Write write, SliderRowEdit::EditingChanged editingChanged,
                     QWidget* parent)
    : QWidget(parent), m_edit(std::make_unique<SliderRowEdit>(document, spec, std::move(read),
                                                              std::move(write), std::move(editingChanged))) {
    setObjectName(spec.identifier() + QStringLiteral(".row"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    m_value = new QLabel;
    column->addLayout(inspectorValueHeader(spec.title, m_value));

    // The first function reports value, bounds and spoken text; the second takes a value directly,
    // so no slider position rounds it on the way in.
    m_slider = new AssistiveSlider(
        [this] {
            const SliderRowSpec& shape = m_edit->spec();
            return AssistiveSlider::Reading{m_edit->value(), shape.lower, shape.upper, m_edit->spokenText()};
        },
        [this](double value) {
            m_edit->setValue(value);
            refresh();
        });
    m_slider->setObjectName(spec.identifier());
    m_slider->setAccessibleName(spec.title);
    m_slider->setRange(0, sliderRowResolution);
    // Keys move by the assistive step, a twentieth of the range.
    m_slider->setSingleStep(sliderRowResolution / 20);
    m_slider->setPageStep(sliderRowResolution / 20);
    m_slider->setAttribute(Qt::WA_MacMiniSize);
    column->addWidget(m_slider);

    connect(m_slider, &QSlider::sliderPressed, this, [this] { m_edit->begin(); });
    // Qt no longer counts the slider as down when it sends this signal, so the refresh may move
    // the handle to the stored value.
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        m_edit->end();
        refresh();
    });
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        // Key and page steps from outside a drag are assistive adjustments of their own.
        if (m_slider->isSliderDown()) {
            return;
        }
        // Jumps to either end count as a plain direction, like single and page steps. Other
        // actions give 0 and leave the value alone.
        const int direction =
            action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd ||
                    action == QAbstractSlider::SliderToMaximum
                ? +1
            : action == QAbstractSlider::SliderSingleStepSub ||
                    action == QAbstractSlider::SliderPageStepSub || action == QAbstractSlider::SliderToMinimum
                ? -1
                : 0;
        if (direction != 0) {
            m_edit->adjust(direction);
            // The slider moves to the document's value, not its own step.
            const QSignalBlocker quiet(m_slider);
            // Qt sends actionTriggered before it adopts the slider position as the value, so the
            // position set here is the one it takes.
            m_slider->setSliderPosition(position(m_edit->value()));
        }
    });
    // Only a drag writes from here. Key steps also change the slider's value, but adjust() has
    // already handled them.
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (m_slider->isSliderDown()) {
            m_edit->setValue(valueAt(position));
            setValueLabel(*m_value, m_edit->valueText(), m_edit->spokenText());
            m_slider->announceValue();
        }
    });
    refresh();
}

SliderRow::~SliderRow() {
    // A row removed mid-drag (its element went away) still closes its edit.
    m_edit->end();
}

// With bounds 0 and 40, a value of 10 gives the fraction 0.25 and so a quarter of the resolution.
// Values outside are clamped first, and an empty range gives 0 instead of a division by zero.
int SliderRow::position(double value) const {
    const SliderRowSpec& spec = m_edit->spec();
    const double span = spec.upper - spec.lower;
    const double fraction = span > 0 ? (spec.clamped(value) - spec.lower) / span : 0;
    return int(std::lround(fraction * sliderRowResolution));
}

// Half the resolution with bounds 0 and 40 gives 20.
double SliderRow::valueAt(int position) const {
    const SliderRowSpec& spec = m_edit->spec();
    return spec.lower + (spec.upper - spec.lower) * position / sliderRowResolution;
}

// Safe to call during a drag: the label follows, but the handle stays under the pointer. The
// blocked signals keep a handle moved by code from being reported as a change.
void SliderRow::refresh() {
    const double value = m_edit->value();
    setValueLabel(*m_value, m_edit->valueText(), m_edit->spokenText());
    m_slider->announceValue();
    if (!m_slider->isSliderDown()) {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(position(value));
    }
}
