/*
 * Holds one process-wide set of lookups and answers through it, with a fallback for each lookup
 * that is empty.
 */
#include "Document/Document/BackgroundPresetCatalog.h"

namespace {

// Built on first use, so it exists whichever function is called first.
BackgroundPresetCatalog& installed() {
    static BackgroundPresetCatalog catalog;
    return catalog;
}

} // namespace

void installBackgroundPresetCatalog(BackgroundPresetCatalog catalog) {
    installed() = std::move(catalog);
}

QString defaultBackgroundPresetID() {
    if (installed().defaultPresetID) {
        return installed().defaultPresetID();
    }
    return QStringLiteral("colorflow:c023");
}

bool backgroundPresetExists(const QString& id) {
    return installed().hasPreset && installed().hasPreset(id);
}
