#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QHash>
#include <vector>

// The views of one list of presets: lookup by id, the featured list and the default preset. The
// process-wide library (BackgroundPreset::all and its friends) is one of these built from the
// shipped file; tests build their own.
class BackgroundLibrary {
public:
    explicit BackgroundLibrary(std::vector<BackgroundPreset> presets);

    static const BackgroundLibrary& shared();

    const std::vector<BackgroundPreset>& all() const { return m_presets; }
    // The first preset in library order with that id, or null.
    const BackgroundPreset* presetWithID(const QString& id) const;
    const std::vector<BackgroundPreset>& featured() const { return m_featured; }
    // The last featured preset whose style is "Smooth". A library without one falls back to the
    // last featured preset, then the first preset, then the built-in neutral preset, so that a
    // canvas always has a background.
    const QString& defaultPresetID() const { return m_defaultPresetID; }
    const BackgroundPreset& defaultPreset() const;
    std::vector<BackgroundPreset> presetsInCollection(BackgroundPreset::Collection collection) const;

    // A 2 x 2 lattice of the neutral greys, used when the library has nothing to offer.
    static const BackgroundPreset& neutralPreset();

private:
    std::vector<BackgroundPreset> m_presets;
    QHash<QString, qsizetype> m_indexByID;
    std::vector<BackgroundPreset> m_featured;
    QString m_defaultPresetID;
};
