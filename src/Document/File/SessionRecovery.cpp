#include "Document/File/SessionRecovery.h"

#include "Document/File/CanvasFileError.h"
#include "Platform/AtomicFileWrite.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString sourceKey = QStringLiteral("vistrola.autosave.source");
const QString fileName = QStringLiteral("Recovered Session.vistrola");

// A free name beside the recovery file for a copy kept aside, e.g. "unreadable" or "kept".
QString asideName(const QString& folder, const QString& why) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    QString path = folder + QStringLiteral("/Recovered Session (%1 %2).vistrola").arg(why, stamp);
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = folder + QStringLiteral("/Recovered Session (%1 %2, %3).vistrola").arg(why, stamp).arg(n);
    }
    return path;
}

} // namespace

QString recoveredSessionFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString recoveredSessionPath() {
    const QString folder = recoveredSessionFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

void writeRecoveredSession(const CanvasFile& file, const std::optional<QUrl>& source) {
    const QString folder = recoveredSessionFolder();
    if (folder.isEmpty()) {
        throw CanvasFileError::unwritable(QStringLiteral("there is no folder for program data"));
    }
    if (!QDir().mkpath(folder)) {
        throw CanvasFileError::unwritable(QStringLiteral("the folder %1 could not be created").arg(folder));
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray bytes = file.jsonData();
    const QString path = folder + QLatin1Char('/') + fileName;
    if (const std::optional<QString> error = writeFileAtomically(path, bytes)) {
        throw CanvasFileError::unwritable(QStringLiteral("%1 could not be written (%2)").arg(path, *error));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    if (source) {
        Preferences::shared().setValue(sourceKey, source->toLocalFile());
    } else {
        Preferences::shared().remove(sourceKey);
    }
}

std::optional<RecoveredSession> loadRecoveredSession(QString* keptAside) {
    const QString path = recoveredSessionPath();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    if (!QFile::exists(path)) {
        return std::nullopt;
    }
    std::optional<CanvasFile> file;
    if (const std::optional<QByteArray> bytes = readFileWithin(path, InputLimits::maxCanvasFileBytes)) {
        try {
            file = CanvasFile::fromJsonData(*bytes);
        } catch (const CanvasFileError&) {
            file.reset();
        }
    }
    if (!file) {
        // Keep the user's data: the next autosave would otherwise replace it.
        const QString aside = asideName(recoveredSessionFolder(), QStringLiteral("unreadable"));
        if (QFile::rename(path, aside) && keptAside != nullptr) {
            *keptAside = aside;
        }
        return std::nullopt;
    }
    RecoveredSession session{*file, std::nullopt};
    if (const auto stored = Preferences::shared().stringValue(sourceKey)) {
        session.source = QUrl::fromLocalFile(*stored);
    }
    return session;
}

void clearRecoveredSession() {
    const QString path = recoveredSessionPath();
    if (!path.isEmpty()) {
        QFile::remove(path);
    }
    Preferences::shared().remove(sourceKey);
}

QString keepRecoveredSessionAside() {
    const QString path = recoveredSessionPath();
    if (path.isEmpty() || !QFile::exists(path)) {
        return {};
    }
    const QString aside = asideName(recoveredSessionFolder(), QStringLiteral("kept"));
    if (!QFile::rename(path, aside)) {
        return {};
    }
    Preferences::shared().remove(sourceKey);
    return aside;
}
