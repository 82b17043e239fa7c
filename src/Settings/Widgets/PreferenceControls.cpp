/*
 * Provides form controls that are each tied to one preference key. A user's action writes the
 * store, and the store's changed signal comes back through followKey() to showStored(), which sets
 * the control; two controls on one key, or a reset, therefore stay in step. A missing key shows
 * the fallback without storing it. To keep that way back from writing again, the controls block
 * signals or listen to ones that only the user causes.
 */
#include "Settings/Widgets/PreferenceControls.h"

#include "Platform/Preferences.h"
#include "Platform/WholeNumber.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Settings/SettingsReadouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {

// Runs `show` now and whenever `key` changes in `preferences`, for as long as `control` lives.
template <typename Show>
void followKey(QObject* control, Preferences& preferences, const QString& key, Show show) {
    // The key and the callable are captured by copy, since the caller's arguments are gone by the
    // time the signal comes.
    QObject::connect(&preferences, &Preferences::changed, control, [key, show](const QString& changed) {
        if (changed == key) {
            show();
        }
    });
    // This first call runs inside the control's constructor, so followKey() has to come after
    // everything showStored() touches has been set up.
    show();
}

// A string equals only another string, so "2" and 2.0 differ. Everything else is compared as
// double, so an integer 2 matches 2.0.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        return a.typeId() == b.typeId() && a.toString() == b.toString();
    }
    return a.toDouble() == b.toDouble();
}

// Pixel sliders move in whole pixels on screen but write what the slider gives; percent sliders
// move in hundredths.
constexpr int pixelStepsPerUnit = 1;
constexpr int percentStepsPerUnit = 100;

} // namespace

PreferenceSwitch::PreferenceSwitch(Preferences& preferences, const QString& key, bool fallback,
                                   const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_preferences(preferences), m_key(key), m_fallback(fallback) {
    setObjectName(key);
    connect(this, &QCheckBox::clicked, this, [this](bool on) { m_preferences.setValue(m_key, on); });
    followKey(this, preferences, key, [this] { showStored(); });
}

void PreferenceSwitch::showStored() {
    // Keeps toggled from being sent when the change came from the store and not from a click.
    const QSignalBlocker quiet(this);
    setChecked(m_preferences.boolValue(m_key, m_fallback));
}

PreferenceChoice::PreferenceChoice(Preferences& preferences, const QString& key, const QList<Item>& items,
                                   const QVariant& fallback, QWidget* parent)
    : QComboBox(parent), m_preferences(preferences), m_key(key), m_fallback(fallback) {
    setObjectName(key);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // As wide as its longest item, not the whole row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const Item& item : items) {
        // An empty label stands for a separator line.
        if (item.label.isEmpty()) {
            insertSeparator(count());
        } else {
            addItem(item.label, item.value);
        }
    }
    // activated comes from the user only, and also when the current item is picked again. The
    // value is stored before picked() is sent, so a receiver already reads the new one.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QVariant value = itemData(index);
        m_preferences.setValue(m_key, value);
        Q_EMIT picked(value);
    });
    followKey(this, preferences, key, [this] { showStored(); });
}

// The type of the fallback decides how the key is read: as a string, or else as a double.
QVariant PreferenceChoice::storedValue() const {
    if (m_fallback.typeId() == QMetaType::QString) {
        return m_preferences.stringValue(m_key).value_or(m_fallback.toString());
    }
    return m_preferences.doubleValue(m_key, m_fallback.toDouble());
}

// Selects the first item whose value equals the stored one. If none does, as with 5.0 among 1.0 to
// 4.0, the index stays -1 and the box shows no choice.
void PreferenceChoice::showStored() {
    const QVariant stored = storedValue();
    int match = -1;
    for (int index = 0; index < count() && match < 0; ++index) {
        // Separators carry no data; without the validity test they would convert to 0 and match a
        // stored 0.
        if (itemData(index).isValid() && sameValue(itemData(index), stored)) {
            match = index;
        }
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(match);
}

SettingsSlider::SettingsSlider(Preferences& preferences, const QString& key, double fallback, double minimum,
                               double maximum, Unit unit, const QString& title, QWidget* parent)
    : QWidget(parent), m_preferences(preferences), m_key(key), m_fallback(fallback), m_minimum(minimum),
      m_maximum(maximum), m_unit(unit), m_slider(new QSlider(Qt::Horizontal, this)),
      m_reading(new QLabel(this)) {
    setObjectName(key);
    m_slider->setAccessibleName(title);
    // The slider counts in whole steps: a percent range of 0.1 to 1.0 becomes 10 to 100.
    m_slider->setRange(position(minimum), position(maximum));
    QFont digits = font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("monospace"));
    digits.setPointSizeF(digits.pointSizeF() * 0.92);
    m_reading->setFont(digits);
    m_reading->setForegroundRole(QPalette::PlaceholderText);
    m_reading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for "200 px" and "100%", so the slider keeps its length as the number changes.
    m_reading->setFixedWidth(m_reading->fontMetrics().horizontalAdvance(QStringLiteral("0000 px")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_reading);
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        const double perUnit = m_unit == Unit::pixels ? pixelStepsPerUnit : percentStepsPerUnit;
        // perUnit is a double, so step 85 gives 0.85 and not 0. The clamp is for limits that fall
        // between steps: a maximum of 0.996 rounds to step 100, which would otherwise be stored as
        // 1.0.
        m_preferences.setValue(m_key, std::clamp(step / perUnit, m_minimum, m_maximum));
    });
    followKey(this, preferences, key, [this] { showStored(); });
}

double SettingsSlider::stored() const {
    return m_preferences.doubleValue(m_key, m_fallback);
}

int SettingsSlider::position(double value) const {
    const double perUnit = m_unit == Unit::pixels ? pixelStepsPerUnit : percentStepsPerUnit;
    // Clamped first, so a stored value from elsewhere cannot overflow the slider's integer.
    return static_cast<int>(std::lround(std::clamp(value, m_minimum, m_maximum) * perUnit));
}

QString SettingsSlider::readout() const {
    return m_reading->text();
}

void SettingsSlider::showStored() {
    const double value = stored();
    {
        // valueChanged also fires for setValue(). Unblocked, showing a stored 0.853 would move the
        // slider to step 85 and overwrite the value with 0.85.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(position(value));
    }
    QString shown;
    QString spoken;
    // The texts are made from the stored value, not from the slider's step. Quality moves in
    // hundredths just as percent does and differs only in its texts.
    switch (m_unit) {
    case Unit::pixels:
        shown = SettingsReadouts::pixelText(value);
        spoken = SettingsReadouts::pixelAccessibleText(value);
        break;
    case Unit::percent:
        shown = SettingsReadouts::percentText(value);
        spoken = SettingsReadouts::percentAccessibleText(value);
        break;
    case Unit::quality:
        shown = SettingsReadouts::truncatedPercentText(value);
        spoken = SettingsReadouts::truncatedPercentAccessibleText(value);
        break;
    }
    setValueLabel(*m_reading, shown, spoken);
    setAccessibleValue(*m_slider, spoken);
}

SettingsNumberField::SettingsNumberField(Preferences& preferences, const QString& key, double fallback,
                                         double minimum, double maximum, QWidget* parent)
    : QLineEdit(parent), m_preferences(preferences), m_key(key), m_fallback(fallback), m_minimum(minimum),
      m_maximum(maximum) {
    setObjectName(key);
    setAlignment(Qt::AlignRight);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    // Fires on Return or when the focus leaves, so a half-typed number is not stored.
    connect(this, &QLineEdit::editingFinished, this, &SettingsNumberField::commit);
    followKey(this, preferences, key, [this] { showStored(); });
}

void SettingsNumberField::showStored() {
    QLocale locale;
    // Without group separators 1200 is shown as "1200", whatever the locale.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double value = m_preferences.doubleValue(m_key, m_fallback);
    const std::optional<qint64> whole = roundedWholeNumber(value);
    setText(whole ? locale.toString(*whole) : wholeNumberText(whole));
}

// Turns the typed text into a whole number within the limits. With a range of 1 to 100, "250.4" is
// rounded to 250 and then clamped to 100.
void SettingsNumberField::commit() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    bool parsed = false;
    const double typed = locale.toDouble(text().trimmed(), &parsed);
    // Text that is no number, or that parses as infinite, is dropped and the stored value shown
    // again.
    if (!parsed || !std::isfinite(typed)) {
        showStored();
        return;
    }
    // Whole numbers only: the field shows no fraction, so it stores none either.
    const double clamped = std::clamp(std::round(typed), m_minimum, m_maximum);
    // A number equal to the fallback is still written when the key is absent, which makes it a
    // stored choice. An unchanged stored value is not written again.
    if (clamped != m_preferences.doubleValue(m_key, m_fallback) || !m_preferences.contains(m_key)) {
        m_preferences.setValue(m_key, clamped);
    }
    // Needed even when nothing was written: "100.2" over a stored 100 causes no changed signal,
    // yet the text has to go back to 100.
    showStored();
}
