/*
 * Runs the picture chooser through four outcomes: cancelled, a text file named as a picture, a
 * HEIC stub and a real PNG. Each case opens the dialog, finds it among the application's top-level
 * windows, answers it from code, then waits for the background read and delivers its result. Only
 * the real picture may reach the callback; a refused file must instead raise a warning box, and
 * cancelling must do neither.
 */
#include "Backgrounds/Widgets/BackgroundPictureDialog.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/ImportableImageNames.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Only a visible dialog counts, so one left over from an earlier case and already closed isn't
// mistaken for the current one.
QFileDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The object name tells the refusal warning apart from other message boxes. Null means that no
// warning is showing.
QMessageBox* refusalBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget);
            box && box->isVisible() &&
            box->objectName() == QStringLiteral("vistrola.backgroundPictureRefused")) {
            return box;
        }
    }
    return nullptr;
}

// The QFile closes and flushes as it leaves scope, so the returned path names a complete file.
QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = testScratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(BackgroundPictureDialog, OnlyAFileThatLoadsAsAPictureIsHandedBack) {
    // The unusual 12 by 8 size is what later shows that the delivered picture is this one.
    const QString picture = testScratchFolder() + QStringLiteral("/backdrop.png");
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    // The name passes the dialog's *.png filter, so only reading the contents can reveal that it
    // isn't a picture.
    const QString impostor = writeFile(QStringLiteral("notes.png"), "just words");
    // The start of a HEIC file, a type this computer may not read.
    const QString heic = writeFile(QStringLiteral("photo.heic"), QByteArray("\0\0\0\x18"
                                                                            "ftypheic",
                                                                            12) +
                                                                     QByteArray(64, '\0'));

    QWidget owner;
    owner.show();
    const BackgroundPictureChooser choose = backgroundPictureDialog(&owner);
    struct Case {
        QString file; // empty: cancelled
        bool answered;
        QString refusal; // what the warning says when the file is refused
    };
    // HEIC support depends on the image plugins installed, so the expected filter and refusal text
    // are worked out when the test runs. Either way the stub is refused: as undecodable where HEIC
    // is read, as an unreadable type elsewhere.
    const bool readsHeic = importableImageMimeTypes().contains(QStringLiteral("image/heic"));
    const QList<Case> cases{
        {QString(), false, {}},
        {impostor, false, QStringLiteral("\u201Cnotes.png\u201D is not a picture this computer can read.")},
        {heic, false,
         readsHeic ? QStringLiteral("could not be decoded")
                   : QStringLiteral("is not a picture this computer can read")},
        {picture, true, {}},
    };
    for (const Case& c : cases) {
        int answers = 0;
        BackgroundPictureLoader::Picture received;
        // The call returns with the dialog still open, so the answer comes later. The callback
        // writes to this iteration's locals, which is why the case waits for it before moving on.
        choose([&](BackgroundPictureLoader::Picture p) {
            ++answers;
            received = p;
        });
        QFileDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a picture for the canvas background"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        // Only the types Open and Import accept, those this computer reads.
        EXPECT_EQ(dialog->nameFilters(),
                  QStringList{QStringLiteral("Pictures (%1)").arg(importableImageNamePatterns())});
        EXPECT_TRUE(dialog->nameFilters().first().contains(QStringLiteral("*.png")));
        EXPECT_EQ(dialog->nameFilters().first().contains(QStringLiteral("*.heic")), readsHeic);
        if (c.file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(c.file);
            // QFileDialog declares accept protected, but it is virtual, so calling it through
            // QDialog still runs the file dialog's own version.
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
        QMessageBox* box = refusalBox();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr) << "refused without a word";
        EXPECT_EQ(box->window()->parentWidget(), &owner);
        EXPECT_TRUE(box->text().contains(QFileInfo(c.file).fileName())) << box->text().toStdString();
        // A substring match, so the HEIC cases can name only the part of the message that matters.
        EXPECT_TRUE(box->informativeText().contains(c.refusal)) << box->informativeText().toStdString();
        // Closed so that the next case's search for a warning can't find this one.
        box->close();
        QCoreApplication::processEvents();
    }
}
