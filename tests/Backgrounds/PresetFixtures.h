#pragma once

#include "Backgrounds/BackgroundPreset.h"

// A preset known by its id alone (an empty document): enough where only identity matters.
inline BackgroundPreset presetNamed(const QString& id) {
    BackgroundPreset preset;
    preset.id = id;
    return preset;
}
