#include "Capture/DragFolder.h"

#include "Capture/ExportFormat.h"
#include "Capture/NumberedFile.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString folderName = QStringLiteral("Vistrola Drags");

QString& parentOverride() {
    static QString parent;
    return parent;
}

QString parentFolder() {
    if (!parentOverride().isEmpty()) {
        return parentOverride();
    }
    // The runtime folder is the user's own by definition; the cache folder lives in the home folder.
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// A real folder (no link) that belongs to this user and that nobody else may enter.
bool isPrivateFolder(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

std::optional<QString> dragFolderPath() {
    const QString parent = parentFolder();
    if (parent.isEmpty()) {
        return std::nullopt;
    }
    return QDir(parent).filePath(folderName);
}

std::optional<QString> preparedDragFolder() {
    const std::optional<QString> folder = dragFolderPath();
    if (!folder) {
        return std::nullopt;
    }
    QDir().mkpath(QFileInfo(*folder).absolutePath());
    // mkdir refuses when anything stands at the path, so a folder made here is made private.
    ::mkdir(QFile::encodeName(*folder).constData(), 0700);
    if (!isPrivateFolder(*folder)) {
        return std::nullopt;
    }
    return folder;
}

std::optional<QString> writeDragFile(const QImage& picture, const QString& name) {
    const std::optional<QByteArray> bytes = encodeExport(picture, ExportFormat::png, 1);
    if (!bytes) {
        return std::nullopt;
    }
    const std::optional<QString> folder = preparedDragFolder();
    if (!folder) {
        return std::nullopt;
    }
    const ClaimedFile claimed = claimNumberedFile(*folder, name);
    if (!claimed.ok() || fillClaimedFile(claimed.path, *bytes)) {
        return std::nullopt;
    }
    return claimed.path;
}

std::optional<QString> canvasDragFile(CanvasDocument& document, const QDateTime& now) {
    if (document.elements().isEmpty()) {
        return std::nullopt;
    }
    const QImage picture = document.renderImage();
    if (picture.isNull()) {
        return std::nullopt;
    }
    return writeDragFile(picture, exportFileName(now));
}

void clearDragFolder() {
    const std::optional<QString> folder = dragFolderPath();
    if (!folder) {
        return;
    }
    const QFileInfo info(*folder);
    if (info.isSymLink()) {
        // Only the link goes; whatever it points at is not ours to delete.
        QFile::remove(*folder);
        return;
    }
    // removeRecursively deletes links inside without following them.
    if (info.isDir() && isPrivateFolder(*folder)) {
        QDir(*folder).removeRecursively();
    }
}

QSizeF dragPreviewSize(const QSizeF& pictureSize) {
    const double w = pictureSize.width();
    const double h = pictureSize.height();
    const double scale = std::min(160 / std::max(w, 1.0), 120 / std::max(h, 1.0));
    return {w * scale, h * scale};
}

void setDragFolderParentForTesting(const QString& parent) {
    parentOverride() = parent;
}
