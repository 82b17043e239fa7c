#pragma once

#include "Backgrounds/BackgroundPreset.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class BackgroundLibrary;

// Finds single presets in the library file without reading the rest of it: one quick pass over
// the text finds where each scene starts and ends and its name, and a scene is read the first time
// a lookup needs it, then kept for the process. The command line and the editor's first frame need
// one preset, not all of them. The answers are those of a BackgroundLibrary made from the same text
// (the first usable scene with the id; the same default), and a text that does not scan cleanly is
// read in full instead. Safe to use from any thread.
class PresetIndex {
public:
    explicit PresetIndex(QByteArray json);
    ~PresetIndex();
    PresetIndex(const PresetIndex&) = delete;
    PresetIndex& operator=(const PresetIndex&) = delete;

    // The shipped library; its presets live for the process.
    static const PresetIndex& shared();

    const BackgroundPreset* presetWithID(const QString& id) const;
    const QString& defaultPresetID() const;
    const BackgroundPreset& defaultPreset() const;

    // How many scenes have been read so far.
    int scenesRead() const;

private:
    struct Scene {
        qsizetype begin = 0;
        qsizetype end = 0;
        std::optional<QString> name; // absent: learnt by reading the scene
        bool read = false;
        std::optional<BackgroundPreset> preset;
    };

    const BackgroundPreset* presetLocked(const QString& id) const;
    const std::optional<BackgroundPreset>& readLocked(Scene& scene) const;
    const BackgroundPreset& defaultLocked() const;

    QByteArray m_json;
    mutable std::mutex m_lock;
    mutable std::vector<Scene> m_scenes;
    mutable int m_scenesRead = 0;
    mutable const BackgroundPreset* m_default = nullptr;
    // Made only when the text does not scan cleanly.
    std::unique_ptr<BackgroundLibrary> m_whole;
};
