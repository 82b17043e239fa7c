#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class CanvasDocument;
class LoginItem;
class Preferences;
class QWidget;
class ShortcutStore;
class UpdateChecker;

// What the settings tabs act on besides their controls. The defaults are the program's own
// services, so the program sets only what it has and tests pass fakes.
struct SettingsServices {
    // Hands the chosen folder to `done`, or nothing when the person cancelled; may return first.
    using FolderChooser =
        std::function<void(QWidget* parent, std::function<void(std::optional<QString>)> done)>;

    Preferences* preferences = nullptr;
    ShortcutStore* shortcuts = nullptr;
    // The canvas the Canvas tab's two buttons act on; without one they are disabled.
    CanvasDocument* document = nullptr;
    // The "Open at login" switch; without one the switch is disabled.
    LoginItem* loginItem = nullptr;
    // What the Updates section shows and runs; without one it says the build has no update feed.
    UpdateChecker* updates = nullptr;
    // Whether the desktop shows a tray: only then can the program run without a window.
    std::function<bool()> trayAvailable;
    // Asks before "Reset all settings"; true goes ahead.
    std::function<bool(QWidget* parent)> confirmReset;
    // "Reset all settings" itself.
    std::function<void()> resetAllSettings;
    FolderChooser chooseFolder;
    std::function<QDateTime()> now;
    std::function<QString()> homeFolder;

    // Every member set to the program's own service.
    static SettingsServices standard();
};
