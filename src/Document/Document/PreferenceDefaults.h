#pragma once

#include "Document/Document/CanvasSettings.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Reads and writes of the preferences that are not bound directly to a settings control, all
// through `Preferences::shared()`. Every call reads the store anew.

double preferenceDouble(const QString& key, double fallback);
bool preferenceBool(const QString& key, bool fallback);

// The background kind a new canvas starts with for the stored "vistrola.default.background": preset or
// transparent; any other kind (or none) starts from the preset. The Canvas settings tab shows the
// same, so it never claims a kind that new canvases do not get.
CanvasBackground defaultBackgroundFromStoredText(const std::optional<QString>& stored);
// The settings of a new canvas: the built-in values overlaid with the stored defaults, clamped.
CanvasSettings loadCanvasDefaults();
// "Use the current canvas as the default".
void saveCanvasDefaults(const CanvasSettings& settings);

// The countdown before a full-screen capture: 0 to 10 whole seconds.
int captureDelaySeconds();
// The longest file name the common Linux file systems take, in bytes of UTF-8.
constexpr int maximumFileNameBytes = 255;
// `typed` made fit to start a file name in a folder of our choosing: "/" becomes "-", control
// characters (line breaks included) and leading dots go, horizontal whitespace is trimmed, and
// whole characters are cut from the end until `reservedBytes` more bytes still fit the limit.
// Empty when nothing is left.
QString safeFileBaseName(const QString& typed, int reservedBytes);
// The base name of exported files, made safe, "Vistrola" when nothing is left of the stored one.
QString exportBaseName();
QString exportBaseName(int reservedBytes);
// "<base name> yyyy-MM-dd at HH.mm.ss.png" in the current time zone, or "<base name>.png" when the
// timestamp is off.
QString exportFileName(const QDateTime& date);
// The same with another extension (without its dot); the base name is cut so the whole name fits.
QString exportFileNameWithExtension(const QDateTime& date, const QString& extension);

// "Reset all settings": removes every settings key, then runs the hooks that the libraries above
// this one install (the shortcut store, first-use tips).
void resetAllPreferences();
void addResetAllPreferencesHook(std::function<void()> hook);
// The keys the reset removes, in order.
const QStringList& resetPreferenceKeys();
