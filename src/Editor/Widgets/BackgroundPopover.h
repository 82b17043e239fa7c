#pragma once

#include "Editor/Widgets/AnchoredPopup.h"

class CanvasChromeState;
class QScrollArea;

// The background picker's popover: a pop-up panel anchored to the Background button, 300 points
// wide and at most 520 high, inside the editor window, scrolling its content. It is shown exactly
// while the chrome state's `showBackground` is true; dismissing it (a click outside, Escape) sets
// that false.
class BackgroundPopover : public AnchoredPopup {
    Q_OBJECT

public:
    explicit BackgroundPopover(CanvasChromeState& chrome, QWidget* parent = nullptr);

    // The picker shown inside; the popover takes ownership. Replaces any earlier content.
    void setContent(QWidget* content);
    QWidget* content() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void place();

    CanvasChromeState& m_chrome;
    QScrollArea* m_scroll = nullptr;
};
