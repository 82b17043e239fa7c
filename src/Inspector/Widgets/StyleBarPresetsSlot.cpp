#include "Inspector/Widgets/StyleBarPresetsSlot.h"

QWidget* makeStylePresetsMenu(CanvasDocument&, QWidget*) {
    // The presets menu goes here: a 23 × 22 pill that opens the menu of saved styles.
    return nullptr;
}
