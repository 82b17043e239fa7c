/*
 * Turns starting at login on and off by writing or removing one desktop entry, and reads that
 * entry back to tell whether it is on and what it runs. No state is cached: each query reads the
 * file again, so a change made by a desktop's own settings shows at once. Reading goes through a
 * size limit and a small parser; writing builds the whole text anew and swaps it in.
 */
#include "Platform/AutostartEntry.h"

#include "Platform/ApplicationId.h"
#include "Platform/AtomicFileWrite.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/DesktopEntryExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <map>

namespace {

// A desktop entry is a few lines; anything larger in its place is not ours to read.
constexpr qint64 autostartEntryMaxBytes = 64 * 1024;

// The keys of the "[Desktop Entry]" group; nothing when the text has no such group.
std::optional<std::map<QString, QString>> desktopEntryKeys(const QByteArray& bytes) {
    // Stays empty until the group's header is seen, so callers can tell a text without the group
    // from a group without keys.
    std::optional<std::map<QString, QString>> keys;
    bool inEntryGroup = false;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            if (inEntryGroup && !keys) {
                keys.emplace();
            }
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inEntryGroup && equals > 0 && !line.startsWith(QLatin1Char('#'))) {
            // The split is at the first equals sign, so "Exec=run --a=b" gives "Exec" and "run
            // --a=b". emplace keeps the first value of a repeated key. The map exists here because
            // inEntryGroup turns true only together with it.
            keys->emplace(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return keys;
}

QString autostartEntryText(const QStringList& command) {
    // Both values go into one arg() call, so a "%2" inside the command is not taken for a place
    // marker.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Vistrola\n"
                          "Comment=Capture and compose screenshots\n"
                          "Exec=%1\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(desktopEntryExecValue(command), QLatin1String(applicationId));
}

} // namespace

// Needs the QCoreApplication to exist already, since the executable's path comes from it.
AutostartEntry::AutostartEntry()
    : AutostartEntry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/autostart"),
                     {QCoreApplication::applicationFilePath()}) {}

AutostartEntry::AutostartEntry(QString autostartFolder, QStringList command)
    : m_folder(std::move(autostartFolder)), m_command(std::move(command)) {}

QString AutostartEntry::filePath() const {
    return m_folder + QLatin1Char('/') + QLatin1String(applicationId) + QStringLiteral(".desktop");
}

QStringList AutostartEntry::storedCommand() const {
    const QFileInfo file(filePath());
    if (!file.isFile()) {
        return {};
    }
    const std::optional<QByteArray> bytes = readFileWithin(filePath(), autostartEntryMaxBytes);
    const auto keys = bytes ? desktopEntryKeys(*bytes) : std::nullopt;
    if (!keys || !keys->contains(QStringLiteral("Exec"))) {
        return {};
    }
    return desktopEntryExecWords(keys->at(QStringLiteral("Exec")));
}

bool AutostartEntry::isEnabled() const {
    if (!QFileInfo(filePath()).isFile()) {
        return false;
    }
    const std::optional<QByteArray> bytes = readFileWithin(filePath(), autostartEntryMaxBytes);
    const auto keys = bytes ? desktopEntryKeys(*bytes) : std::nullopt;
    if (!keys) {
        return false;
    }
    // An absent key yields a null string, which matches neither value below, so it never switches
    // the entry off.
    const auto valueOf = [&keys](const char* key) {
        const auto found = keys->find(QLatin1String(key));
        return found == keys->end() ? QString() : found->second;
    };
    return valueOf("Hidden") != QLatin1String("true") &&
           valueOf("X-GNOME-Autostart-enabled") != QLatin1String("false");
}

std::optional<QString> AutostartEntry::setEnabled(bool enabled) {
    if (!enabled) {
        QFile file(filePath());
        if (QFileInfo(filePath()).exists() && !file.remove()) {
            return QStringLiteral("The file %1 could not be removed: %2")
                .arg(QDir::toNativeSeparators(filePath()), file.errorString());
        }
        return std::nullopt;
    }
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isDir()) {
        return QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(m_folder));
    }
    // The full rewrite also drops a Hidden=true left in the old entry.
    return writeFileAtomically(filePath(), autostartEntryText(m_command).toUtf8());
}
