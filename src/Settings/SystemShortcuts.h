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

    friend bool operator==(const SystemShortcutList&, const SystemShortcutList&) = default;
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

// The desktop's shortcut settings as read, not yet made into keys. Reading may wait on other
// programs (gsettings, dconf), so it is done away from the GUI thread; making the keys needs the
// keyboard layout, which only the GUI thread reads.
struct SystemShortcutSettings {
    // "GNOME", "KDE Plasma", or empty when this desktop's settings could not be read.
    QString desktop;
    // GNOME's listing of each schema, and of each of the user's own shortcuts.
    QStringList gnomeListings;
    QStringList gnomeCustomListings;
    // KDE's kglobalshortcutsrc.
    QString kdeFileText;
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

// The desktop's settings, read now; any thread. kglobalshortcutsrc is read only as a regular file of
// at most 4 MiB, and the gsettings runs of one reading take at most 5 seconds in all.
SystemShortcutSettings read(const SystemShortcutSources& sources = SystemShortcutSources::forThisSession());
// The bindings in settings that were read; the GUI thread. The built-in list stands in only when
// this desktop's settings could not be read at all; bindings that were read and are all switched off
// give an empty list.
SystemShortcutList owners(const SystemShortcutSettings& settings);
// Both at once, on the GUI thread.
SystemShortcutList owners(const SystemShortcutSources& sources = SystemShortcutSources::forThisSession());

// The warning a command's row shows when the desktop owns its key, or none. With no list given
// the desktop's bindings are read now; a given list, even an empty one, is searched alone.
std::optional<QString> conflictMessage(const KeyShortcut& key,
                                       const std::optional<SystemShortcutList>& list = std::nullopt);

} // namespace SystemShortcuts
