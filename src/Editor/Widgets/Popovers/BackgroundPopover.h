#pragma once

#include "Editor/Widgets/Popovers/AnchoredPopup.h"

#include <functional>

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
    // The picker made by `make` when the popover first opens or content() is first asked for:
    // a gallery's tiles cost the window's first frame time it has no use for them in.
    void setContentMaker(std::function<QWidget*()> make);
    QWidget* content();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void place();

    void makeContent();

    CanvasChromeState& m_chrome;
    QScrollArea* m_scroll = nullptr;
    std::function<QWidget*()> m_makeContent;
};
