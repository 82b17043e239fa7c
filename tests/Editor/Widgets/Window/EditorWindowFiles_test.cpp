/*
 * Checks how the window reflects the state of the document's file and what happens to unsaved work
 * when the window closes. Pictures added to the document count as changes, the file handling saves
 * them to a temporary folder, and the window's file part turns the outcome into title, modified
 * mark, enabled actions and a settled quit. Questions to the user are answered from lists in the
 * scripted prompts, so the answers have to be queued before the step that asks.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/File/SessionRecovery.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowFiles.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutStore.h"
#include "support/TestApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The members are built in the order they are declared, each after those it refers to, and
// destroyed in reverse. They already exist when SetUp clears the preferences and the recovered
// session.
class EditorWindowFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::shared().clear();
        clearRecoveredSession();
    }
    void addPicture() {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        document.addImage(picture);
    }

    // Qt replaces the X's with a unique ending and removes the folder with the object. Being
    // declared first, it goes after everything that may use its files.
    QTemporaryDir folder{testScratchFolder() + QStringLiteral("/window-XXXXXX")};
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    DocumentFiles files{document, prompts};
    EditorWindow window{document};
    EditorWindowFiles windowFiles{window, files};
};

TEST_F(EditorWindowFilesTest, TheWindowShowsTheFileAndItsUnsavedChanges) {
    QStringList titles;
    for (QAction* action : window.menu(QStringLiteral("File"))->actions()) {
        if (!action->isSeparator()) {
            titles.append(action->text());
        }
    }
    EXPECT_EQ(titles, QStringList({"New Canvas", "Open\u2026", "Open Recent", "Import Images\u2026", "Close",
                                   "Save", "Save As\u2026", "Revert to Saved", "Export\u2026", "Copy Canvas",
                                   "Copy as Markdown", "Settings\u2026", "Quit Vistrola"}));
    EXPECT_FALSE(windowFiles.settingsAction()->isEnabled());
    EXPECT_FALSE(window.isWindowModified());
    addPicture();
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_FALSE(windowFiles.revertAction()->isEnabled());

    prompts.saveLocationAnswers.push_back(folder.filePath(QStringLiteral("Trip Notes.vistrola")));
    window.commands().run(ShortcutAction::saveDocument);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(window.windowFilePath(), folder.filePath(QStringLiteral("Trip Notes.vistrola")));
    // Qt replaces "[*]" with its modified mark while the window is marked as modified and with
    // nothing otherwise, so the raw title keeps the placeholder.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Trip Notes[*] \u2014 Vistrola"));
    addPicture();
    QCoreApplication::processEvents();
    // Reverting needs a saved file and changes since: the same action was off above, when there
    // were changes but no file.
    EXPECT_TRUE(windowFiles.revertAction()->isEnabled());
}

TEST_F(EditorWindowFilesTest, ClosingTheWindowQuitsOnlyOnceTheWorkIsSafeOrGivenUp) {
    window.show();
    // Untitled work goes into the recovery file without a question.
    addPicture();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(windowFiles.hasSettledQuit());
    EXPECT_EQ(loadRecoveredSession()->file.elements.size(), 1);
}

TEST_F(EditorWindowFilesTest, ClosingATitledCanvasWithChangesAsksAndCancelKeepsTheWindow) {
    prompts.saveLocationAnswers.push_back(folder.filePath(QStringLiteral("plan.vistrola")));
    addPicture();
    // Saving gives the canvas a file, and the picture added after it makes the change that closing
    // has to ask about.
    ASSERT_TRUE(files.save());
    addPicture();
    window.show();
    // The answers are used in order: the first close is cancelled and the second discards the
    // changes.
    prompts.saveChangesAnswers = {SaveChangesChoice::cancel, SaveChangesChoice::discard};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(document.elements().size(), 2) << "nothing reset";
    EXPECT_FALSE(windowFiles.hasSettledQuit());
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(windowFiles.hasSettledQuit());
}

} // namespace
