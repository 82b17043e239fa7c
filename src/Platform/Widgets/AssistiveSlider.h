#pragma once

#include <QSlider>
#include <functional>

// A slider that assistive tools read and set in the units it stands for, not by its track
// position: the value is the number it edits, read out in words ("24 pixels", "45 percent"), and
// increment and decrement move it a twentieth of its range, held to the bounds. Every
// assistive change goes through the owner's `set`, which makes it an undo step of its own.
class AssistiveSlider : public QSlider {
    Q_OBJECT

public:
    struct Reading {
        double value = 0;
        double minimum = 0;
        double maximum = 1;
        // The value in words, as assistive tools read it.
        QString spoken;
    };
    using Read = std::function<Reading()>;
    using Set = std::function<void(double)>;

    AssistiveSlider(Read read, Set set, QWidget* parent = nullptr);

    Reading reading() const { return m_read(); }
    // A value from assistive tools, held to the bounds.
    void setAssistiveValue(double value);
    // One increment (> 0) or decrement (< 0) of a twentieth of the range.
    void stepAssistively(int direction);
    // Tells assistive tools that the value in words changed, when it did.
    void announceValue();

private:
    Read m_read;
    Set m_set;
    QString m_announced;
};
