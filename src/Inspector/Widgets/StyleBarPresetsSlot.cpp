/*
 * Makes the presets button on the shared store, owned by `parent`.
 */
#include "Inspector/Widgets/StyleBarPresetsSlot.h"

#include "Inspector/Widgets/StylePresetsMenu.h"

QWidget* makeStylePresetsMenu(CanvasDocument& document, QWidget* parent) {
    return new StylePresetsMenu(document, parent);
}
