/*
 * Joins a whole-number slider, a text readout and a drag object that writes to the document. User
 * moves arrive in moved(), which updates the readout and then passes the value on as part of a
 * drag or as a single step. Values from the document arrive in syncFromDocument() and from
 * assistive tools in setAssistively(); both set the knob with m_syncing raised, so that moved()
 * does not take their change for the user's.
 */
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"

#include "Document/Document/CanvasDocument.h"
#include "Platform/SpokenQuantity.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/AssistiveSlider.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <cmath>

BackgroundAdjustmentSlider::BackgroundAdjustmentSlider(CanvasDocument& document,
                                                       const BackgroundControl& control,
                                                       const ViewTimerFactory& timers, QWidget* parent)
    : QWidget(parent), m_document(document), m_drag(document, control, timers),
      m_slider(new AssistiveSlider(
          [this] {
              const BackgroundControl& shape = m_drag.control();
              // The number as the readout rounds it.
              const double scale = shape.upper <= 3 ? 100 : 1;
              // For a control ending at 1, a shown 0.456 is reported as 0.46; for one ending at
              // 360, 45.4 is reported as 45.
              return AssistiveSlider::Reading{std::round(m_shown * scale) / scale, shape.lower, shape.upper,
                                              spokenText(shape, m_shown)};
          },
          [this](double value) { setAssistively(value); }, this)),
      m_readout(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(control.title, this);
    title->setFixedWidth(80);
    layout->addWidget(title);
    m_slider->setRange(0, steps);
    // An arrow key moves 10 of the 1000 positions, a hundredth of the range, and a page step moves
    // a tenth.
    m_slider->setSingleStep(steps / 100);
    m_slider->setPageStep(steps / 10);
    m_slider->setAccessibleName(control.title);
    layout->addWidget(m_slider, 1);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(font().pointSizeF());
    m_readout->setFont(digits);
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_readout->setFixedWidth(42);
    layout->addWidget(m_readout);

    connect(m_slider, &QSlider::sliderPressed, this, [this] { m_drag.begin(); });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { m_drag.end(); });
    connect(m_slider, &QSlider::valueChanged, this, &BackgroundAdjustmentSlider::moved);
    connect(&document, &CanvasDocument::settingsChanged, this, &BackgroundAdjustmentSlider::syncFromDocument);
    syncFromDocument();
}

BackgroundAdjustmentSlider::~BackgroundAdjustmentSlider() {
    // A row removed in mid drag gets no release signal, so its open edit is closed here.
    m_drag.leave();
}

int BackgroundAdjustmentSlider::position(double v) const {
    const BackgroundControl& control = m_drag.control();
    const double span = control.upper - control.lower;
    // Written as a negation so that a NaN span is caught along with an empty or reversed range;
    // all of them give position 0 instead of a bad division.
    if (!(span > 0) || !std::isfinite(v)) {
        return 0;
    }
    // On a range of -1 to 1, the value 0.25 gives 1.25 / 2 * 1000 = 625. Values outside the range
    // land on its ends.
    return int(std::lround((control.clamped(v) - control.lower) / span * steps));
}

double BackgroundAdjustmentSlider::value(int position) const {
    const BackgroundControl& control = m_drag.control();
    // Not an exact inverse: on 0 to 360 the value 45.1 becomes position 125, which comes back as
    // 45.
    return control.lower + (control.upper - control.lower) * double(position) / steps;
}

QString BackgroundAdjustmentSlider::readout() const {
    return m_readout->text();
}

namespace {

QString adjustmentNumber(const BackgroundControl& control, double value) {
    return QLocale().toString(value, 'f', control.upper <= 3 ? 2 : 0);
}

SpokenUnit adjustmentUnit(const BackgroundControl& control) {
    if (control.unit == QStringLiteral("\u00B0")) {
        return SpokenUnit::degrees;
    }
    return control.unit == QStringLiteral("%") ? SpokenUnit::percent : SpokenUnit::none;
}

} // namespace

QString BackgroundAdjustmentSlider::readoutText(const BackgroundControl& control, double value) {
    return adjustmentNumber(control, value) + control.unit;
}

QString BackgroundAdjustmentSlider::spokenText(const BackgroundControl& control, double value) {
    return spokenQuantity(adjustmentNumber(control, value), adjustmentUnit(control));
}

void BackgroundAdjustmentSlider::showValue(double value) {
    // Stored before the announcement, because the slider's reading callback takes its number from
    // m_shown.
    m_shown = value;
    setValueLabel(*m_readout, readoutText(m_drag.control(), value), spokenText(m_drag.control(), value));
    m_slider->announceValue();
}

void BackgroundAdjustmentSlider::setAssistively(double value) {
    // With the flag up, the knob moves without moved() making a step from the rounded position.
    // The one step below carries the exact value.
    m_syncing = true;
    m_slider->setValue(position(value));
    m_syncing = false;
    showValue(value);
    m_drag.step(value);
}

void BackgroundAdjustmentSlider::syncFromDocument() {
    if (m_slider->isSliderDown()) {
        return;
    }
    const double current = m_drag.currentValue();
    // Without the flag, a value from the document would be rounded to a position and written back
    // as a new edit.
    m_syncing = true;
    m_slider->setValue(position(current));
    m_syncing = false;
    showValue(current);
}

void BackgroundAdjustmentSlider::moved(int position) {
    if (m_syncing) {
        return;
    }
    const double v = value(position);
    showValue(v);
    // Keys and the wheel move the knob without pressing it, so no begin() has run for them and
    // each needs a whole edit.
    if (m_slider->isSliderDown()) {
        m_drag.change(v);
    } else {
        m_drag.step(v);
    }
}
