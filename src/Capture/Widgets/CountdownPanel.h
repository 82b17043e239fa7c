#pragma once

#include <QPainterPath>
#include <QWidget>

class QVariantAnimation;

// The seconds left before a screen capture: a large number on a dark rounded square of 160 points,
// centred on the screen under the pointer, above everything, letting clicks through and never
// taking the focus. Each new number fades in over the last with an ease-out of 0.15 s.
class CountdownPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 160;
    static constexpr int changeMs = 150;

    CountdownPanel();

    // Shows `remaining` (placing the panel when it comes on screen).
    void showRemaining(int remaining);
    int remaining() const { return m_remaining; }
    // How far the change to the current number has come, 0 to 1 (1 when none is under way).
    double changeProgress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath roundedSquare() const;

    int m_remaining = 0;
    int m_previous = 0;
    QVariantAnimation* m_change = nullptr;
};
