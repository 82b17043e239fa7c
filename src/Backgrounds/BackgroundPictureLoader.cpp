#include "Backgrounds/BackgroundPictureLoader.h"

#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace BackgroundPictureLoader {

Picture load(const QString& path) {
    const std::optional<QByteArray> data = readFileWithin(path, InputLimits::maxPictureFileBytes);
    if (!data || data->isEmpty())
        return nullptr;
    return CustomBackgroundImage::fromData(QUrl::fromLocalFile(path), *data);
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
