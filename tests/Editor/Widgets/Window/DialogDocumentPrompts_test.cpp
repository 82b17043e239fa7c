/*
 * Answers modal dialogs from inside their own event loops and checks what the prompts return. A
 * prompt blocks until its dialog closes, so each test first queues its answers with answerDialogs
 * and only then asks the question. A repeating timer finds the open dialog and hands it to the
 * next answer, which clicks a button, sends a key or fills in a file name.
 */
#include "Editor/Widgets/Window/DialogDocumentPrompts.h"
#include "support/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on each modal dialog as it comes up, in order, from the event loop of the dialog
// that is open at the time.
void answerDialogs(QList<std::function<void(QWidget*)>> answers) {
    // The timer and the remembered dialog live on the heap because they are used after this
    // function returns, while the prompt is blocking.
    auto* timer = new QTimer;
    auto* seen = new QWidget*(nullptr);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, answers]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        // A tick may come before a dialog is up, or while the one already answered is still open;
        // neither may use up an answer.
        if (dialog == nullptr || dialog == *seen) {
            return;
        }
        *seen = dialog;
        // The answer leaves the list before it runs, so it cannot be given twice.
        answers.takeFirst()(dialog);
        if (answers.isEmpty()) {
            // The timer is still emitting its signal here, so its deletion has to wait for the
            // event loop.
            timer->deleteLater();
            delete seen;
        }
    });
    timer->start(20);
}

void clickButton(QWidget* dialog, const QString& text) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Button texts can carry an ampersand marking the shortcut letter, which is removed before
        // comparing.
        if (button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(DialogDocumentPrompts, TheSaveChangesButtonsGiveTheirAnswers) {
    DialogDocumentPrompts prompts;
    for (const auto& [button, choice] :
         {std::pair{QStringLiteral("Save"), SaveChangesChoice::save},
          std::pair{QStringLiteral("Don\u2019t Save"), SaveChangesChoice::discard},
          std::pair{QStringLiteral("Cancel"), SaveChangesChoice::cancel}}) {
        answerDialogs({[button](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("vistrola.saveChanges"));
            clickButton(dialog, button);
        }});
        EXPECT_EQ(prompts.askToSaveChanges(QStringLiteral("Save?"), QStringLiteral("Or not.")), choice);
    }
    answerDialogs({[](QWidget* dialog) { clickButton(dialog, QStringLiteral("Revert")); }});
    EXPECT_TRUE(prompts.confirm(QStringLiteral("vistrola.revert"), QStringLiteral("Revert?"), {},
                                QStringLiteral("Revert"), QStringLiteral("Cancel")));
}

// Only the restore question's buttons answer it: Escape, its window's close button and the quit key
// leave it without an answer, and the quit key then quits.
TEST(DialogDocumentPrompts, OnlyTheRestoreButtonsAnswerTheRestoreQuestion) {
    DialogDocumentPrompts prompts;
    int quits = 0;
    // Counting in place of quitting keeps the test process running when the quit key is tried.
    prompts.setQuit([&quits] { ++quits; });
    // Makes an answer that sends one key press straight to the dialog, whichever widget has the
    // focus.
    const auto key = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [key, modifiers](QWidget* dialog) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(dialog, &press);
        };
    };
    const struct {
        const char* name;
        std::function<void(QWidget*)> answer;
        RestoreChoice choice;
        int quits;
    } cases[] = {
        {"Restore", [](QWidget* dialog) { clickButton(dialog, QStringLiteral("Restore")); },
         RestoreChoice::restore, 0},
        {"Start Fresh", [](QWidget* dialog) { clickButton(dialog, QStringLiteral("Start Fresh")); },
         RestoreChoice::startFresh, 0},
        {"Return", key(Qt::Key_Return), RestoreChoice::restore, 0},
        {"Escape", key(Qt::Key_Escape), RestoreChoice::none, 0},
        {"the window's close button", [](QWidget* dialog) { dialog->close(); }, RestoreChoice::none, 0},
        {"Ctrl+Q", key(Qt::Key_Q, Qt::ControlModifier), RestoreChoice::none, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quits = 0;
        // Capturing the case by reference works because the dialog is answered before askToRestore
        // returns, within the same round of the loop.
        answerDialogs({[&c](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("vistrola.restoreSession"));
            c.answer(dialog);
        }});
        EXPECT_EQ(
            prompts.askToRestore(QStringLiteral("Restore your last session?"), QStringLiteral("Or not.")),
            c.choice);
        // Lets a quit that was posted for after the question run before the count is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(quits, c.quits);
    }
}

TEST(DialogDocumentPrompts, SaveAsAddsTheExtensionBeforeAskingToReplaceAFile) {
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/save-XXXXXX"));
    // The file on disk has the extension and the name typed below does not, so the two collide
    // only once the extension has been added.
    QFile existing(folder.filePath(QStringLiteral("plan.vistrola")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    bool askedToReplace = false;
    answerDialogs(
        {[](QWidget* dialog) {
             auto* files = qobject_cast<QFileDialog*>(dialog);
             ASSERT_NE(files, nullptr);
             EXPECT_EQ(files->objectName(), QStringLiteral("vistrola.saveAs"));
             // Finds the name field by the object name it has in Qt's own file dialog, so this
             // relies on that dialog and not the system's.
             files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("plan"));
             // Accepting is queued so that this answer returns first. Called directly, it would
             // open the replace question while the timer's handler was still running, and the
             // timer could not tick again to answer it.
             QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
         },
         [&](QWidget* dialog) {
             // A message box as the second dialog shows that the existing file was noticed; a bare
             // "plan" would have matched nothing in the folder.
             askedToReplace = qobject_cast<QMessageBox*>(dialog) != nullptr;
             clickButton(dialog, QStringLiteral("Yes"));
         }});
    DialogDocumentPrompts prompts;
    const std::optional<QString> chosen =
        prompts.chooseSaveLocation(folder.filePath(QStringLiteral("Vistrola.vistrola")));
    EXPECT_TRUE(askedToReplace);
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("plan.vistrola")));
}

} // namespace
