#pragma once

#include "Editor/Widgets/AnchoredPopup.h"

#include <QPainterPath>

class QVBoxLayout;

// A pop-up panel that hangs below a button of the style bar: 236 points wide, its content stacked
// 11 points apart inside 14 points of padding. A click outside closes it (a click on its own
// button too, without opening it again); Escape closes it.
class StylePopover : public AnchoredPopup {
    Q_OBJECT

public:
    explicit StylePopover(QWidget* anchor, int width = 236);

    QVBoxLayout* contentLayout() const { return m_layout; }
    void open();

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPainterPath outline() const;

    QVBoxLayout* m_layout = nullptr;
};
