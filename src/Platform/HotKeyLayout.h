#pragma once

#include <QString>
#include <optional>

// What a physical key types in the current keyboard layout, with no modifier held: the first
// layout group that gives a Latin character wins, as a shortcut is shown in the Latin layout a user
// of several layouts types commands with. Absent when no layout can be read (no X11 connection:
// the offscreen platform of the command line, or Wayland); empty when the key types no character.
std::optional<QString> hotKeyLayoutText(quint32 keyCode);
