/*
 * Passes two captureless lambdas rather than values, so installing runs no preset lookup; each
 * later call asks the library afresh.
 */
#include "Backgrounds/BackgroundLibraryInstall.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/BackgroundPresetCatalog.h"

void installBackgroundLibrary() {
    installBackgroundPresetCatalog(BackgroundPresetCatalog{
        [] { return BackgroundPreset::defaultPresetID(); },
        [](const QString& id) { return BackgroundPreset::presetWithID(id) != nullptr; },
    });
}
