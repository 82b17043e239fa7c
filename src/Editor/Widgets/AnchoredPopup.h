#pragma once

#include <QFrame>
#include <QPointer>

// A pop-up panel that hangs from a button (the Background popover, the preset naming pop-up, the
// style bar's groups). A click outside closes it, as for any pop-up; a click on its own button
// closes it too, without the button opening it again at once. Unless a subclass paints its own
// outline, it draws the window colour inside a faint rim.
class AnchoredPopup : public QFrame {
    Q_OBJECT

public:
    explicit AnchoredPopup(QWidget* parent = nullptr, QWidget* anchor = nullptr);

    // The button it hangs from.
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }
    QWidget* anchor() const { return m_anchor; }
    // The anchor's rectangle on the screen; empty without an anchor.
    QRect anchorOnScreen() const;
    // The room on the anchor's screen (all of it without an anchor or a screen).
    QRect anchorScreenArea() const;
    // Where a pop-up of this size stands centred below the anchor, `gap` points under it, kept
    // within the anchor's screen from side to side.
    QPoint centredBelowAnchor(QSize size, int gap) const;

protected:
    // Call as it opens: a click on the button counts again.
    void aboutToOpen();
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
};
