#pragma once

#include "Editor/Widgets/Popovers/AnchoredPopup.h"

class QVBoxLayout;

// A pop-up panel that hangs below a button of the style bar, its arrow pointing at the button: 236
// points wide, its content stacked 11 points apart inside 14 points of padding. A click outside closes it (a
// click on its own button too, without opening it again); Escape closes it.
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

private:
    QVBoxLayout* m_layout = nullptr;
};
