#include "Backgrounds/Widgets/BackgroundPictureDialog.h"

#include "Document/File/ImportableImageNames.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace {

// The nearest window of `widget` on screen: the popover the gallery sits in has usually closed by
// the time a file is read, its editor window has not.
QWidget* shownWindow(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    while (window && !window->isVisible() && window->parentWidget()) {
        window = window->parentWidget()->window();
    }
    return window;
}

void tellRefusal(QWidget* owner, const QString& path, const QString& refusal) {
    auto* box = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Vistrola"),
        QStringLiteral("Couldn\u2019t use %1 as the background").arg(QFileInfo(path).fileName()),
        QMessageBox::Ok, shownWindow(owner));
    box->setObjectName(QStringLiteral("vistrola.backgroundPictureRefused"));
    box->setWindowRole(box->objectName());
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(refusal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

QString backgroundPictureNameFilter() {
    return QStringLiteral("Pictures (%1)").arg(importableImageNamePatterns());
}

BackgroundPictureChooser backgroundPictureDialog(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    return [owner](std::function<void(BackgroundPictureLoader::Picture)> done) {
        auto* dialog = new QFileDialog(owner, QStringLiteral("Choose a picture for the canvas background"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setNameFilter(backgroundPictureNameFilter());
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [owner, done](const QString& path) {
            if (path.isEmpty()) {
                return;
            }
            // The answer comes after the dialog has gone, once the file is read and decoded; it
            // is dropped when the gallery has gone too.
            QObject* context = owner ? static_cast<QObject*>(owner.data()) : QCoreApplication::instance();
            BackgroundPictureLoader::readInBackground(
                path, context, [owner, done, path](const BackgroundPictureLoader::Loaded& loaded) {
                    if (loaded.picture) {
                        done(loaded.picture);
                    } else {
                        tellRefusal(owner, path, loaded.refusal);
                    }
                });
        });
        dialog->open();
    };
}
