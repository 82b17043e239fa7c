#pragma once

// Where Vistrola lives when no editor window is open. Linux has no Dock: "hide the Dock icon"
// ("vistrola.menuBar.hideDockIcon") means starting in the tray without a window, and the tray item
// ("vistrola.menuBar.showStatusItem") is the way back to the editor. A desktop without a tray (no
// StatusNotifier watcher, no XEmbed tray) would leave such a program invisible and unreachable, so
// there the editor always shows and the program ends with its window.
struct TrayPolicyInputs {
    bool hideDockIcon = false;
    bool showStatusItem = true;
    bool trayAvailable = false;
    // Files or a capture were asked for at start: the editor shows for them.
    bool launchedForWork = false;
};

struct TrayPolicy {
    // Store true for "vistrola.menuBar.showStatusItem": hiding needs the tray item.
    bool storesShowStatusItem = false;
    bool showsTrayItem = false;
    bool showsEditorAtLaunch = true;
    // Closing the editor ends the program (asking about unsaved work as quitting does); otherwise
    // the window only goes away and the program stays in the tray with the canvas as it was.
    bool closingEditorQuits = true;

    friend bool operator==(const TrayPolicy&, const TrayPolicy&) = default;
};

TrayPolicy trayPolicy(const TrayPolicyInputs& inputs);
