#include "Capture/NumberedFile.h"

#include "Platform/AtomicFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Enough for any folder a person fills by hand; beyond it something is wrong with the folder.
constexpr int lastNumber = 100000;

} // namespace

QString numberedFilePath(const QString& folder, const QString& name, int n) {
    if (n < 2) {
        return QDir(folder).filePath(name);
    }
    // The extension is what follows the last dot, unless the dot opens the name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    return QDir(folder).filePath(base + QLatin1Char(' ') + QString::number(n) + extension);
}

ClaimedFile claimNumberedFile(const QString& folder, const QString& name) {
    for (int n = 1; n <= lastNumber; ++n) {
        const QString path = numberedFilePath(folder, name, n);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            return {path, {}};
        }
        // Taken (by a file, a folder or a link): the next number. Anything else ends the search.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            continue;
        }
        return {{}, file.errorString()};
    }
    return {{}, QStringLiteral("Every numbered name in the folder is taken.")};
}

std::optional<QString> fillClaimedFile(const QString& path, const QByteArray& bytes) {
    std::optional<QString> failure = writeFileAtomically(path, bytes);
    if (failure) {
        QFile::remove(path);
    }
    return failure;
}
