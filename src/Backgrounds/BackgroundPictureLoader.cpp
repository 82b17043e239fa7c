#include "Backgrounds/BackgroundPictureLoader.h"

#include "Platform/InputLimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace BackgroundPictureLoader {

Picture load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > InputLimits::maxPictureFileBytes)
        return nullptr;
    // Read one byte past the limit, so a file that grows while it is read is refused as well.
    const QByteArray data = file.read(InputLimits::maxPictureFileBytes + 1);
    if (data.isEmpty() || data.size() > InputLimits::maxPictureFileBytes)
        return nullptr;
    return CustomBackgroundImage::fromData(QUrl::fromLocalFile(path), data);
}

void loadInBackground(const QString& path, QObject* context, std::function<void(Picture)> completion) {
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([path, receiver, completion = std::move(completion)] {
        Picture picture = load(path);
        // The receiver is looked at on the main thread only, where it would be destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, completion, picture = std::move(picture)] {
                if (receiver)
                    completion(picture);
            },
            Qt::QueuedConnection);
    });
}

} // namespace BackgroundPictureLoader
