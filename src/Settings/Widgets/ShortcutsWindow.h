#pragma once

#include "Settings/ShortcutBindings.h"

#include <QWidget>
#include <functional>

class QPushButton;
class ShortcutStore;
class ShortcutsView;

// The "Keyboard Shortcuts" window ("vistrola.shortcuts"): the reference sheet in two columns over
// a footer that sends the user to the Shortcuts tab to change a key. 720 × 560 to begin with,
// never smaller than 620 × 460.
class ShortcutsWindow : public QWidget {
    Q_OBJECT

public:
    explicit ShortcutsWindow(ShortcutStore& store, ShortcutBindings bindings = ShortcutBindings::shared(),
                             QWidget* parent = nullptr);

    ShortcutsView& view() const { return *m_view; }
    // Shows the window, or brings it to the front when it is open already.
    void present();
    // Shows a "Change Keys…" button in the footer that runs `open` (opens the Shortcuts tab).
    void setOpenSettingsHandler(std::function<void()> open);

private:
    ShortcutsView* m_view;
    QPushButton* m_changeKeys;
};
