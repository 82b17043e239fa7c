#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class Preferences;
class QLabel;
class QSlider;

// Controls bound to one preference key each: a control shows the stored value (its default while
// the key is absent or unreadable), writes its key the moment the person changes it, and follows
// writes made anywhere else. Each control's object name is its key.

// A switch.
class PreferenceSwitch : public QCheckBox {
    Q_OBJECT

public:
    PreferenceSwitch(Preferences& preferences, const QString& key, bool fallback, const QString& text,
                     QWidget* parent = nullptr);

private:
    void showStored();

    Preferences& m_preferences;
    QString m_key;
    bool m_fallback;
};

// A pop-up list of labelled values; text values compare exactly, numbers by value. A stored value
// that no item holds selects nothing and stays stored until the person picks an item.
class PreferenceChoice : public QComboBox {
    Q_OBJECT

public:
    struct Item {
        QString label; // empty: a separator
        QVariant value;
    };

    PreferenceChoice(Preferences& preferences, const QString& key, const QList<Item>& items,
                     const QVariant& fallback, QWidget* parent = nullptr);

    // The stored value as this control reads it (the default when absent or of another type).
    QVariant storedValue() const;
    // Shows the stored value again, for a caller that changed the items.
    void showStored();

Q_SIGNALS:
    // The person picked an item, after its value was written.
    void picked(const QVariant& value);

private:
    Preferences& m_preferences;
    QString m_key;
    QVariant m_fallback;
};

// A slider with its reading beside it: pixels ("56 px"), a fraction shown in percent rounded
// ("13%"), or a quality shown in whole percent cut toward zero ("85%").
class SettingsSlider : public QWidget {
    Q_OBJECT

public:
    enum class Unit { pixels, percent, quality };

    SettingsSlider(Preferences& preferences, const QString& key, double fallback, double minimum,
                   double maximum, Unit unit, const QString& title, QWidget* parent = nullptr);

    QSlider& slider() const { return *m_slider; }
    QString readout() const;

private:
    void showStored();
    double stored() const;
    int position(double value) const;

    Preferences& m_preferences;
    QString m_key;
    double m_fallback;
    double m_minimum;
    double m_maximum;
    Unit m_unit;
    QSlider* m_slider;
    QLabel* m_reading;
};

// A whole number typed in the user's locale, never grouped, clamped to its range when the edit
// ends; text that is no number leaves the stored value as it was.
class SettingsNumberField : public QLineEdit {
    Q_OBJECT

public:
    SettingsNumberField(Preferences& preferences, const QString& key, double fallback, double minimum,
                        double maximum, QWidget* parent = nullptr);

private:
    void showStored();
    void commit();

    Preferences& m_preferences;
    QString m_key;
    double m_fallback;
    double m_minimum;
    double m_maximum;
};
