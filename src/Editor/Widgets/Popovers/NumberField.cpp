#include "Editor/Widgets/Popovers/NumberField.h"

#include "Platform/Widgets/AccessibleValue.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The text colour at an opacity: the caption's tertiary ink and the plate's tint.
QColor numberFieldInk(const QPalette& palette, double opacity) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

} // namespace

NumberField::NumberField(const QString& caption, NumberFieldRange range, QWidget* parent)
    : QWidget(parent), m_range(range), m_value(range.lower) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(5);
    m_caption = new QLabel(caption);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(font);
    QPalette tertiary = m_caption->palette();
    tertiary.setColor(QPalette::WindowText, numberFieldInk(tertiary, 0.42));
    m_caption->setPalette(tertiary);
    m_field = new QLineEdit;
    m_field->setFont(font);
    m_field->setFrame(false);
    m_field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette clear = m_field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(clear);
    m_field->installEventFilter(this);
    row->addWidget(m_caption);
    row->addWidget(m_field, 1);
    setFixedHeight(27);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_field);
    setAccessibleName(numberFieldAccessibleName(caption));
    m_field->setAccessibleName(accessibleName());

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!isNumberFieldText(text)) {
            // A sign, a point, a space or a letter throws the edit away at once.
            revert();
            endEditing();
        }
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        commit();
        endEditing();
    });
    showValue();
}

NumberField::~NumberField() {
    watchOutsideClicks(false);
}

bool NumberField::isEditing() const {
    return m_field->hasFocus();
}

void NumberField::setValue(double value) {
    m_value = value;
    // What the user is typing stays until the edit ends.
    if (!isEditing() || !m_field->isModified()) {
        showValue();
    }
}

void NumberField::showValue() {
    const QString text = numberFieldText(m_value);
    // The same text again tells assistive tools of no change (setting it would).
    if (m_field->text() != text) {
        m_field->setText(text);
    } else {
        m_field->setModified(false);
    }
    setAccessibleDescriptionQuietly(*m_field, text);
}

void NumberField::commit() {
    if (const std::optional<double> committed = committedNumberFieldValue(m_field->text(), m_range)) {
        m_value = *committed;
        showValue();
        Q_EMIT valueCommitted(m_value);
    } else {
        revert();
    }
}

void NumberField::revert() {
    showValue();
}

void NumberField::endEditing() {
    m_ending = true;
    m_field->clearFocus();
    m_ending = false;
    watchOutsideClicks(false);
}

void NumberField::watchOutsideClicks(bool on) {
    if (on == m_watching) {
        return;
    }
    m_watching = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::FocusIn:
            watchOutsideClicks(true);
            break;
        case QEvent::FocusOut:
            // The focus moved on (Tab, another window): the edit ends held to the range.
            if (!m_ending) {
                commit();
            }
            watchOutsideClicks(false);
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // Escape only ends the edit: what was typed stands, as when the focus moves on.
                commit();
                endEditing();
                return true;
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (m_watching && (event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::NonClientAreaMouseButtonPress)) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const bool inField =
            m_field->isVisible() &&
            m_field->rect().contains(m_field->mapFromGlobal(press->globalPosition().toPoint()));
        if (!inField && (press->button() == Qt::LeftButton || press->button() == Qt::RightButton)) {
            // A click elsewhere ends the edit held to the range, then does what it does.
            commit();
            endEditing();
        }
    }
    return false;
}

void NumberField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(plate, numberFieldInk(palette(), 0.06));
}
