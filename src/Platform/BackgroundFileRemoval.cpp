#include "Platform/BackgroundFileRemoval.h"

#include "Platform/WorkerThreads.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

bool removeFileInBackground(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    // A name nobody else uses, so the rename never replaces (and frees) another file here.
    const QString hidden = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                           QStringLiteral(".removed-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!QFile::rename(path, hidden)) {
        return QFile::remove(path);
    }
    workerThreads().start([hidden] { QFile::remove(hidden); });
    return true;
}
