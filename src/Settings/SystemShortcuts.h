#pragma once

#include "Settings/KeyShortcut.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A key the desktop keeps for itself, with what the desktop does with it.
struct SystemShortcutOwner {
    KeyShortcut key;
    QString title;

    friend bool operator==(const SystemShortcutOwner&, const SystemShortcutOwner&) = default;
};

// The desktop's own shortcuts as read at one moment. The desktop presses a key before any program
// sees it, so a command on one of these keys never runs.
struct SystemShortcutList {
    // Who owns the keys: "GNOME", "KDE Plasma", or empty for the built-in list of usual keys.
    QString desktop;
    QList<SystemShortcutOwner> owners;
};

// Where the desktop's bindings are read from; tests hand in their own.
struct SystemShortcutSources {
    // The value of XDG_CURRENT_DESKTOP: decides which desktop's settings count.
    QString currentDesktop;
    // The path of KDE's kglobalshortcutsrc.
    QString kdeFile;
    // The text `gsettings list-recursively <schema>` prints (a schema, or a schema and a settings path
    // as "<schema>:<path>"), or none when it cannot be read.
    std::function<std::optional<QString>(const QString& schema)> gsettings;

    // This session's desktop, the user's KDE file and the gsettings tool.
    static SystemShortcutSources forThisSession();
};

namespace SystemShortcuts {

// The GNOME schemas whose keys are shortcuts.
const QStringList& gnomeSchemas();

// A GTK accelerator such as "<Super><Shift>s" or "<Primary>Print"; none for a key this keyboard
// map has no key for (media keys, keys of other layouts) or text that is no accelerator.
std::optional<KeyShortcut> keyFromGnomeAccelerator(const QString& accelerator);
// A KDE key sequence such as "Meta+Shift+Print"; none as above, and for "none".
std::optional<KeyShortcut> keyFromKdeSequence(const QString& sequence);

// The enabled bindings in `gsettings list-recursively` output, in the order listed; disabled
// ones ("[]", "''", "disabled") are left out.
QList<SystemShortcutOwner> gnomeOwners(const QString& listing);
// The settings paths of the user's own GNOME shortcuts, from the media-keys listing's
// "custom-keybindings", in order (at most 100). A path that is no plain settings path is left out:
// it is read from the user's settings and handed to gsettings.
QStringList gnomeCustomBindingPaths(const QString& mediaKeysListing);
// What gsettings is asked to list for the user's own shortcut at `path` (schema and path).
QString gnomeCustomBindingSchema(const QString& path);
// The user's own shortcut in its listing, titled by the name it was given (else its command);
// none when it has no key this keyboard has.
std::optional<SystemShortcutOwner> gnomeCustomOwner(const QString& listing);
// The bound keys of a kglobalshortcutsrc file, titled by their friendly names; "none" entries and
// the "_k_friendly_name" lines are left out.
QList<SystemShortcutOwner> kdeOwners(const QString& fileText);

// The usual keys of Linux desktops, for when the desktop's own settings cannot be read.
const QList<SystemShortcutOwner>& fallbackOwners();

// The desktop's bindings, read now. The built-in list stands in only when this desktop's settings
// cannot be read at all; bindings that were read and are all switched off give an empty list.
SystemShortcutList owners(const SystemShortcutSources& sources = SystemShortcutSources::forThisSession());

// The warning a command's row shows when the desktop owns its key, or none. With no list given
// the desktop's bindings are read now; a given list, even an empty one, is searched alone.
std::optional<QString> conflictMessage(const KeyShortcut& key,
                                       const std::optional<SystemShortcutList>& list = std::nullopt);

} // namespace SystemShortcuts
