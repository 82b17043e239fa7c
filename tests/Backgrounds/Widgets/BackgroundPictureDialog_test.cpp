#include "Backgrounds/Widgets/BackgroundPictureDialog.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

QFileDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

TEST(BackgroundPictureDialog, OnlyAFileThatLoadsAsAPictureIsHandedBack) {
    const QString picture = testScratchFolder() + QStringLiteral("/backdrop.png");
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    const QString impostor = testScratchFolder() + QStringLiteral("/notes.png");
    QFile text(impostor);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just words");
    text.close();

    QWidget owner;
    const BackgroundPictureChooser choose = backgroundPictureDialog(&owner);
    struct Case {
        QString file; // empty: cancelled
        bool answered;
    };
    for (const Case& c : {Case{QString(), false}, Case{impostor, false}, Case{picture, true}}) {
        int answers = 0;
        BackgroundPictureLoader::Picture received;
        choose([&](BackgroundPictureLoader::Picture p) {
            ++answers;
            received = p;
        });
        QFileDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a picture for the canvas background"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        if (c.file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(c.file);
            static_cast<QDialog*>(dialog)->accept(); // public on QDialog
        }
        // The file is read off the GUI thread; its answer, if any, comes back on it.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, c.answered ? 1 : 0) << c.file.toStdString();
        if (c.answered) {
            ASSERT_TRUE(received);
            EXPECT_EQ(received->image().size(), QSize(12, 8));
        }
    }
}
