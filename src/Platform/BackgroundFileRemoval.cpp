#include "Platform/BackgroundFileRemoval.h"

#include "Platform/WorkerThreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

namespace {

// The hidden name a file of `name` takes while it is removed, without its unique end.
QString hiddenPrefix(const QString& name) {
    return QStringLiteral(".") + name + QStringLiteral(".removed-");
}

// The unique end of a hidden name, so that no other name is ever taken for one.
QString uniqueEnd() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

bool removeFileInBackground(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    // A name nobody else uses, so the rename never replaces (and frees) another file here.
    const QString hidden =
        info.absolutePath() + QLatin1Char('/') + hiddenPrefix(info.fileName()) + uniqueEnd();
    if (!QFile::rename(path, hidden)) {
        return QFile::remove(path);
    }
    workerThreads().start([hidden] { QFile::remove(hidden); });
    return true;
}

void removeLeftoversInBackground(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString prefix = hiddenPrefix(info.fileName());
    const qsizetype length = prefix.size() + uniqueEnd().size();
    workerThreads().start([folder, prefix, length] {
        QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (name.startsWith(prefix) && name.size() == length) {
                dir.remove(name);
            }
        }
    });
}
