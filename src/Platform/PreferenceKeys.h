#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every preference key the program writes, and what "Reset all settings" does with it. A key that
// any part of the program writes belongs here (a test reads the sources and holds the program to
// it), so a reset can never leave a setting of an earlier choice behind.
namespace PreferenceKeys {

enum class Fate {
    reset, // "Reset all settings" removes it, so its readers fall back to their defaults
    kept,  // the user's own work or history, which a reset of settings leaves alone
};

struct Entry {
    QString key;
    Fate fate;
};

// In the order a reset removes them.
const QList<Entry>& all();
// The keys a reset removes, in order.
QStringList resetKeys();
bool isListed(const QString& key);

// The command shortcuts live under this group, one entry per command; the shortcut store puts
// them back to their defaults on a reset.
inline const QString shortcutGroup = QStringLiteral("shortcuts/");

} // namespace PreferenceKeys
