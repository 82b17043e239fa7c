#include "Backgrounds/Widgets/BackgroundPictureDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>

BackgroundPictureChooser backgroundPictureDialog(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    return [owner](std::function<void(BackgroundPictureLoader::Picture)> done) {
        auto* dialog = new QFileDialog(owner, QStringLiteral("Choose a picture for the canvas background"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setNameFilter(
            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.tif *.tiff *.heic *.heif *.webp *.gif *.bmp)"));
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [owner, done](const QString& path) {
            if (path.isEmpty()) {
                return;
            }
            // The answer comes after the dialog has gone, once the file is read and decoded; it
            // is dropped when the gallery has gone too.
            QObject* context = owner ? static_cast<QObject*>(owner.data()) : QCoreApplication::instance();
            BackgroundPictureLoader::loadInBackground(path, context,
                                                      [done](BackgroundPictureLoader::Picture picture) {
                                                          if (picture) {
                                                              done(picture);
                                                          }
                                                      });
        });
        dialog->open();
    };
}
