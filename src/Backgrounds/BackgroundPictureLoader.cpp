/*
 * Turns a file path into a decoded picture or a sentence saying why there is none. Every entry
 * point goes through read, which does a bounded file read, then decodes, and looks at the bytes
 * again only after a failure, to choose the message. The background variants run that same read on
 * the global thread pool and post its outcome to the application object's thread. Calls share no
 * state, so several loads may overlap and finish in any order.
 */
#include "Backgrounds/BackgroundPictureLoader.h"

#include "Document/File/ImportableImageNames.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace {

QString refusalOf(FileReadRefusal why, const QString& name) {
    switch (why) {
    case FileReadRefusal::missing:
        return QStringLiteral("There is no file \u201C%1\u201D any more.").arg(name);
    case FileReadRefusal::notARegularFile:
        return QStringLiteral("\u201C%1\u201D is a folder, pipe or device, not a picture file.").arg(name);
    case FileReadRefusal::tooLarge:
        return QStringLiteral("\u201C%1\u201D is larger than the %2 MB a background picture may have.")
            .arg(name)
            .arg(InputLimits::maxPictureFileBytes / (1024 * 1024));
    case FileReadRefusal::unreadable:
        // Leaves the switch for the general sentence below, which also covers a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("\u201C%1\u201D could not be read.").arg(name);
}

// Whether the bytes are of a picture type this computer reads, told from their first bytes.
bool isReadableType(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // canRead checks the header without decoding the whole picture, so a truncated file of a known
    // type can still pass.
    return QImageReader(&buffer).canRead();
}

} // namespace

namespace BackgroundPictureLoader {

Loaded read(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    FileReadRefusal why = FileReadRefusal::unreadable;
    const std::optional<QByteArray> data = readFileWithin(path, InputLimits::maxPictureFileBytes, &why);
    if (!data) {
        return {nullptr, refusalOf(why, name)};
    }
    if (Picture picture = CustomBackgroundImage::fromData(QUrl::fromLocalFile(path), *data)) {
        return {std::move(picture), {}};
    }
    // Decoding has already failed here; this only separates a damaged or oversized picture from a
    // file of another kind. An empty file gets the last message.
    if (!data->isEmpty() && isReadableType(*data)) {
        return {nullptr, QStringLiteral("\u201C%1\u201D could not be decoded: the picture is damaged or too "
                                        "large.")
                             .arg(name)};
    }
    // Both arguments are filled in one pass, so a file name that contains "%2" stays as it is.
    return {nullptr,
            QStringLiteral("\u201C%1\u201D is not a picture this computer can read. Choose a %2 file.")
                .arg(name, importableImageTypeTitles())};
}

Picture load(const QString& path) {
    return read(path).picture;
}

void readInBackground(const QString& path, QObject* context, std::function<void(Loaded)> completion) {
    // A null context counts as a destroyed one: the file is still read, but the completion is not
    // called.
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([path, receiver, completion = std::move(completion)] {
        Loaded loaded = read(path);
        // The receiver is looked at on the main thread only, where it would be destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, completion, loaded = std::move(loaded)] {
                if (receiver)
                    completion(loaded);
            },
            Qt::QueuedConnection);
    });
}

void loadInBackground(const QString& path, QObject* context, std::function<void(Picture)> completion) {
    readInBackground(path, context, [completion = std::move(completion)](const Loaded& loaded) {
        completion(loaded.picture);
    });
}

} // namespace BackgroundPictureLoader
