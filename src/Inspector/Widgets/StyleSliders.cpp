/*
 * Maps a document value onto an integer slider and back, and sends the user's changes through an
 * undoable edit. Each refresh reads the specification anew into m_spec, and the conversions,
 * labels and assistive callbacks work from that copy. Movement by the user arrives through
 * valueChanged in userMoved, which writes to the document; refresh moves the handle the other way
 * under m_refreshing, so nothing is written back. Press and release open and close the edit that a
 * drag belongs to.
 */
#include "Inspector/Widgets/StyleSliders.h"

#include "Inspector/Widgets/StyleSymbol.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/AssistiveSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Positions across the whole range, whatever its units: a range of 0 to 50 moves in increments of
// 0.05.
constexpr int steps = 1000;

QFont smallFont(const QWidget& widget, int pixelSize, QFont::Weight weight, bool monospaced = false) {
    QFont font = widget.font();
    if (monospaced) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
    }
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The symbol in front of a bar slider.
class SliderSymbol : public QWidget {
public:
    explicit SliderSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(12, 22); }
    void setSymbol(const QString& symbol) {
        if (m_symbol != symbol) {
            m_symbol = symbol;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor color = palette().color(QPalette::WindowText);
        color.setAlphaF(0.55f);
        paintStyleSymbol(painter, m_symbol, QRectF(1, 6, 10, 10), color);
    }

private:
    QString m_symbol;
};

// The slider itself leaves the wheel to the bar, which scrolls with it: a turn of the wheel over
// the bar never changes a value by accident.
class StyleSliderTrack : public AssistiveSlider {
public:
    using AssistiveSlider::AssistiveSlider;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

StyleSlider::StyleSlider(CanvasDocument& document, Spec spec, Look look, QWidget* parent)
    : QWidget(parent), m_specSource(std::move(spec)), m_look(look), m_edit(document, QString()) {
    // Both callbacks read m_spec when they are called, so they follow whatever the last refresh
    // stored.
    m_slider = new StyleSliderTrack(
        [this] {
            const double value = m_spec.value();
            return AssistiveSlider::Reading{value, m_spec.minimum, m_spec.maximum, m_spec.spokenText(value)};
        },
        [this](double value) {
            // An assistive change is a gesture of its own: one step.
            const std::function<void(double)> write = m_spec.write;
            m_edit.apply([&] { write(value); });
            // The write above bypasses userMoved, so the handle and the label are brought to the
            // new value here.
            refresh();
        },
        this);
    m_slider->setRange(0, steps);
    // 1000 / 20 is 50 positions, used for arrow keys as well as for page steps.
    m_slider->setPageStep(steps / 20);
    m_slider->setSingleStep(steps / 20);
    m_slider->setAttribute(Qt::WA_MacMiniSize);
    m_slider->setFocusPolicy(Qt::TabFocus);
    m_value = new QLabel(this);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    QPalette valuePalette = m_value->palette();
    valuePalette.setColor(QPalette::WindowText, secondary);
    m_value->setPalette(valuePalette);
    m_value->setFont(smallFont(*this, 10, QFont::Normal, true));
    // The mini look leaves m_title null and the titled look leaves m_symbolView null; refresh()
    // tests both pointers.
    if (look == Look::mini) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        m_symbolView = new SliderSymbol(this);
        row->addWidget(m_symbolView);
        m_slider->setFixedWidth(52);
        row->addWidget(m_slider);
        m_value->setFixedWidth(26);
        row->addWidget(m_value);
        setFixedHeight(22);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        auto* header = new QHBoxLayout;
        m_title = new QLabel(this);
        m_title->setFont(smallFont(*this, 11, QFont::Medium));
        header->addWidget(m_title);
        header->addStretch(1);
        header->addWidget(m_value);
        column->addLayout(header);
        column->addWidget(m_slider);
    }
    connect(m_slider, &QSlider::sliderPressed, this, [this] { m_edit.begin(); });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { m_edit.end(); });
    connect(m_slider, &QSlider::valueChanged, this, &StyleSlider::userMoved);
    // Comes last because it needs the labels and the slider, and because m_spec holds no real
    // specification before it.
    refresh();
}

// Gives the nearest position for a value, held within the range. In a range of 0 to 4, the value 1
// gives 0.25 and position 250, while 5 is clamped to position 1000.
int StyleSlider::position(double value) const {
    const double span = m_spec.maximum - m_spec.minimum;
    // The negated test also catches a NaN span. An empty range would otherwise divide by zero.
    if (!(span > 0) || !std::isfinite(value)) {
        return 0;
    }
    return int(std::lround(std::clamp((value - m_spec.minimum) / span, 0.0, 1.0) * steps));
}

// Inverse of position(): in a range of 0 to 4, position 250 gives 4 * 250 / 1000 = 1.
double StyleSlider::valueAt(int position) const {
    return m_spec.minimum + (m_spec.maximum - m_spec.minimum) * position / steps;
}

void StyleSlider::userMoved(int position) {
    // Writing back a value that refresh() has just shown would record an edit and round the value
    // to a slider position.
    if (m_refreshing) {
        return;
    }
    const double value = m_spec.clamped(valueAt(position));
    // Copied because a refresh during the write would replace m_spec, and with it the function
    // being run.
    const std::function<void(double)> write = m_spec.write;
    m_edit.apply([&] { write(value); });
    setValueLabel(*m_value, m_spec.display(value), m_spec.spokenText(value));
}

QString StyleSlider::valueText() const {
    return m_value->text();
}

void StyleSlider::refresh() {
    m_spec = m_specSource();
    m_edit.setName(m_spec.undoName());
    const double value = m_spec.value();
    const QString shown = m_spec.display(value);
    setObjectName(m_spec.identifier);
    if (m_symbolView) {
        static_cast<SliderSymbol*>(m_symbolView)->setSymbol(m_spec.symbol);
    }
    // The reason for being disabled takes precedence. Otherwise the mini look shows its title
    // here, as it has no title label.
    if (!m_spec.enabled && !m_spec.disabledReason.isEmpty()) {
        setToolTip(m_spec.disabledReason);
    } else {
        setToolTip(m_look == Look::mini ? m_spec.title : QString());
    }
    setAccessibleNameQuietly(*m_slider, m_spec.title);
    setValueLabel(*m_value, shown, m_spec.spokenText(value));
    if (m_title) {
        m_title->setText(m_spec.title);
        QPalette titlePalette = m_title->palette();
        QColor color = palette().color(QPalette::WindowText);
        color.setAlphaF(m_spec.enabled ? 1.0f : 0.5f);
        titlePalette.setColor(QPalette::WindowText, color);
        m_title->setPalette(titlePalette);
    }
    setEnabled(m_spec.enabled);
    // While the user drags, the slider keeps its own position.
    if (!m_slider->isSliderDown()) {
        // setValue emits valueChanged before it returns, so the flag needs to cover just this
        // call.
        m_refreshing = true;
        m_slider->setValue(position(value));
        m_refreshing = false;
    }
    m_slider->announceValue();
}
