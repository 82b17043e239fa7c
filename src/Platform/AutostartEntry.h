#pragma once

#include "Platform/LoginItem.h"

#include <QStringList>

// Starting at login the freedesktop way: a desktop entry named after the program's id in the
// user's autostart folder ($XDG_CONFIG_HOME/autostart), which every XDG desktop runs at login.
// Enabled means that the entry is there, is a desktop entry, and is neither hidden nor switched
// off (Hidden=true, X-GNOME-Autostart-enabled=false: a desktop's own settings may write these).
class AutostartEntry : public LoginItem {
public:
    // The entry of this program, starting the executable that runs now.
    AutostartEntry();
    // An entry in `autostartFolder` starting `command` (the program first); tests use their own.
    AutostartEntry(QString autostartFolder, QStringList command);

    QString filePath() const;
    // The words that the entry on disk runs; empty without an entry.
    QStringList storedCommand() const;

    bool isEnabled() const override;
    // Writes the entry whole (never half a file) or removes it. Removing an absent entry is fine.
    std::optional<QString> setEnabled(bool enabled) override;

private:
    QString m_folder;
    QStringList m_command;
};
