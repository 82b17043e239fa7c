#pragma once

#include <QFrame>
#include <QPointer>

class CanvasChromeState;
class QScrollArea;

// The background picker's popover: a pop-up panel anchored to the Background button, 300 points
// wide and at most 520 high, inside the editor window, scrolling its content. It is shown exactly
// while the chrome state's `showBackground` is true; dismissing it (a click outside, Escape) sets
// that false.
class BackgroundPopover : public QFrame {
    Q_OBJECT

public:
    explicit BackgroundPopover(CanvasChromeState& chrome, QWidget* parent = nullptr);

    // The picker shown inside; the popover takes ownership. Replaces any earlier content.
    void setContent(QWidget* content);
    QWidget* content() const;
    // The button it hangs from.
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void place();

    CanvasChromeState& m_chrome;
    QPointer<QWidget> m_anchor;
    QScrollArea* m_scroll = nullptr;
};
