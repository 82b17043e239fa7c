#pragma once

#include <QString>
#include <functional>

// What the document needs of the background preset library, which lives in a library built on top
// of this one. That library installs its lookups at start-up; until it does, the default identifier
// is the built-in one and no identifier is known.
struct BackgroundPresetCatalog {
    std::function<QString()> defaultPresetID;
    std::function<bool(const QString&)> hasPreset;
};

void installBackgroundPresetCatalog(BackgroundPresetCatalog catalog);

// The identifier a new canvas holds as its preset.
QString defaultBackgroundPresetID();
// Whether the library has a preset with that identifier.
bool backgroundPresetExists(const QString& id);
