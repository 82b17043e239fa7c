#pragma once

#include "Document/Document/CanvasSettings.h"

#include <QDateTime>
#include <QString>
#include <functional>

// Reads and writes of the preferences that are not bound directly to a settings control, all
// through `Preferences::shared()`. Every call reads the store anew.

double preferenceDouble(const QString& key, double fallback);
bool preferenceBool(const QString& key, bool fallback);

// The settings of a new canvas: the built-in values overlaid with the stored defaults, clamped.
CanvasSettings loadCanvasDefaults();
// "Use the current canvas as the default".
void saveCanvasDefaults(const CanvasSettings& settings);

// The countdown before a full-screen capture: 0 to 10 whole seconds.
int captureDelaySeconds();
// The base name of exported files, "Vistrola" when none is set.
QString exportBaseName();
// "<base name> yyyy-MM-dd at HH.mm.ss.png" in the current time zone, or "<base name>.png" when the
// timestamp is off.
QString exportFileName(const QDateTime& date);

// "Reset all settings": removes every settings key, then runs the hooks that the libraries above
// this one install (the shortcut store, first-use tips).
void resetAllPreferences();
void addResetAllPreferencesHook(std::function<void()> hook);
// The keys the reset removes, in order.
const QStringList& resetPreferenceKeys();
