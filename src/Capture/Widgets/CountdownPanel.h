#pragma once

#include <QWidget>

// The seconds left before a screen capture: a large number on a dark rounded square of 160 points,
// centred on the screen under the pointer, above everything, letting clicks through and never
// taking the focus.
class CountdownPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 160;

    CountdownPanel();

    // Shows `remaining` (placing the panel when it comes on screen).
    void showRemaining(int remaining);
    int remaining() const { return m_remaining; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_remaining = 0;
};
