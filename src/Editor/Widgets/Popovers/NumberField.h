#pragma once

#include "Editor/View/NumberFieldRules.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

// The compact whole-number entry box: a short caption and a right-aligned field on a tinted plate.
// It takes digits only (anything else throws the edit away and ends it), and an edit ends with
// the number held to its range however it ends: Return, Escape, a click anywhere outside the field
// (in this window, another or none), or the focus moving on.
// `valueCommitted` reports each committed value; the owner writes it to the document.
class NumberField : public QWidget {
    Q_OBJECT

public:
    NumberField(const QString& caption, NumberFieldRange range, QWidget* parent = nullptr);
    ~NumberField() override;

    double value() const { return m_value; }
    // Shows a value from the document (no commit).
    void setValue(double value);
    QLineEdit* field() const { return m_field; }
    QLabel* caption() const { return m_caption; }
    bool isEditing() const;
    // Whether the application-wide click watch is installed: only while the field is being edited.
    bool watchesOutsideClicks() const { return m_watching; }

Q_SIGNALS:
    void valueCommitted(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void commit();
    void revert();
    void endEditing();
    void watchOutsideClicks(bool on);
    void showValue();

    NumberFieldRange m_range;
    double m_value = 0;
    QLabel* m_caption = nullptr;
    QLineEdit* m_field = nullptr;
    bool m_watching = false;
    bool m_ending = false;
};
