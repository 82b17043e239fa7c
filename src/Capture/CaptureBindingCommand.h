#pragma once

#include "Capture/CapturePreferences.h"

#include <QString>

// The option that asks the running program for a capture: "--capture=<kind>".
inline constexpr char captureRequestOption[] = "--capture=";

// The command a person binds in the desktop's own keyboard settings, where programs cannot take
// system-wide keys, to begin a capture of this kind in the running program.
QString captureBindingCommand(CaptureKind kind);
