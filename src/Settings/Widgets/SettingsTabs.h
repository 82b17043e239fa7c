#pragma once

#include "Settings/Widgets/SettingsServices.h"

class SettingsWindow;

// Adds the General, Canvas, Capture and Export tabs, in that order, over `services`.
void addSettingsTabs(SettingsWindow& window, const SettingsServices& services);
