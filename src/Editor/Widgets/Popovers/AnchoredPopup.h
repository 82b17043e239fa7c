#pragma once

#include <QFrame>
#include <QPainterPath>
#include <QPointer>

// A pop-up panel that hangs from a button (the Background popover, the preset naming pop-up, the
// style bar's groups). A click outside closes it, as for any pop-up; a click on its own button
// closes it too, without the button opening it again at once.
//
// Plain, it draws the window colour inside a faint rim. Arrowed, it is a rounded panel with an
// arrow from its edge to the middle of the button, wherever the panel had to move to stay on the
// screen: see-through around that outline where the desktop composites, cut to it where not. The
// arrow's room is kept out of the contents, so a layout inside never covers it.
class AnchoredPopup : public QFrame {
    Q_OBJECT

public:
    static constexpr int arrowLength = 7;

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

    // Set once, before the pop-up first shows.
    void setArrowed(bool arrowed);
    bool isArrowed() const { return m_arrowed; }
    // Whether the arrow stands under the panel and points down: the pop-up is above its button.
    bool pointsUp() const { return !m_arrowBelowPanel; }
    // The outline it draws, in its own coordinates: the rounded panel with its arrow when arrowed.
    QPainterPath outline() const;
    // The arrow's point, in its own coordinates.
    QPointF arrowTip() const;

protected:
    // Call as it opens: a click on the button counts again.
    void aboutToOpen();
    // Moves a pop-up of its present size centred below the anchor, `gap` points under it, or above
    // the anchor when there is no room below; kept on the anchor's screen.
    void placeAtAnchor(int gap);
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setArrowBelowPanel(bool below);
    void keepArrowRoom();
    void reshape();

    QPointer<QWidget> m_anchor;
    bool m_arrowed = false;
    bool m_arrowBelowPanel = false;
};
