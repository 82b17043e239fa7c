#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a command hands to the desktop: a picture for the clipboard and a file to open. A command
// ends right after, and a clipboard owner that exits takes its content with it, so the picture
// goes to the desktop's clipboard program (xclip on X11, wl-copy on Wayland), which keeps serving
// it. Files open with xdg-open. Programs run with argument lists, never through a shell.

// Why the clipboard cannot be reached from here (no display, the program missing), or nothing.
std::optional<QString> clipboardUnavailableReason();
// Puts PNG bytes on the clipboard; returns why it failed, or nothing.
std::optional<QString> copyPictureToClipboard(const QByteArray& png);

// Why files cannot be opened from here, or nothing.
std::optional<QString> openerUnavailableReason();
// Starts the default program for the file without waiting for it; returns why it could not start.
std::optional<QString> openWithDefaultProgram(const QString& path);
