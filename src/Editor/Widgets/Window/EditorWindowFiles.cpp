/*
 * Ties the document's file controller to the editor window. File commands go from the window to
 * DocumentFiles; its signals come back as the title, the unsaved-changes mark and the restoring
 * badge. Closing the window and quit() both ask shouldQuit, and they share m_settledQuit so that a
 * settled answer is not asked for again.
 */
#include "Editor/Widgets/Window/EditorWindowFiles.h"

#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Widgets/Window/EditorActionBinder.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/ProgressBadge.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Settings/ShortcutStore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>

// A child of the window, which must already have its commands, actions and workspace.
EditorWindowFiles::EditorWindowFiles(EditorWindow& window, DocumentFiles& files)
    : QObject(&window), m_window(window), m_files(files) {
    EditorCommands& commands = window.commands();
    commands.setHandler(ShortcutAction::newCanvas, [this] { m_files.newCanvas(); });
    commands.setHandler(ShortcutAction::openDocument, [this] { m_files.showOpenPanel(); });
    commands.setHandler(ShortcutAction::importImages, [this] { m_files.importImages(); });
    commands.setHandler(ShortcutAction::saveDocument, [this] { m_files.save(); });
    commands.setHandler(ShortcutAction::saveDocumentAs, [this] { m_files.saveAs(); });
    // The File menu's commands come from the window's actions table, which reads this controller.
    window.editorActions().setFiles(&m_files);
    // The actions keep a pointer to the controller, so it is cleared when this object goes. With
    // the actions as the connection's context, the call is dropped if they go first.
    connect(this, &QObject::destroyed, &window.editorActions(),
            [actions = &window.editorActions()] { actions->setFiles(nullptr); });
    connect(&m_files, &DocumentFiles::isDirtyChanged, &m_window, &QWidget::setWindowModified);
    connect(&m_files, &DocumentFiles::filePathChanged, this, &EditorWindowFiles::followFile);
    // The signals report later changes only, so the title and the mark are set once by hand.
    followFile();
    m_window.setWindowModified(m_files.isDirty());
    m_window.installEventFilter(this);
    m_restoringBadge = new ProgressBadge(QString(), &window.workspace());
    window.workspace().addProgressBadge(m_restoringBadge);
    connect(&m_files, &DocumentFiles::restoreProgress, this, &EditorWindowFiles::followRestoring);
}

// A total of 0 means that restoring is over, and hides the badge. A total of 1 shows no count; 3
// decoded of 12 reads "3 of 12 pictures".
void EditorWindowFiles::followRestoring(int decoded, int total) {
    m_window.setRestoringSession(total != 0);
    if (total == 0) {
        m_restoringBadge->hide();
        return;
    }
    m_restoringBadge->setText(
        total == 1
            ? QStringLiteral("Restoring your last session\u2026")
            : QStringLiteral("Restoring your last session\u2026 %1 of %2 pictures").arg(decoded).arg(total));
    m_restoringBadge->show();
}

void EditorWindowFiles::followFile() {
    const QString path = m_files.filePath();
    m_window.setWindowFilePath(path);
    // Qt shows the unsaved-changes mark at "[*]", so both forms of the title must keep it for
    // setWindowModified to have a place to show.
    m_window.setWindowTitle(path.isEmpty()
                                ? QStringLiteral("Vistrola[*]")
                                : QStringLiteral("%1[*] \u2014 Vistrola").arg(m_files.displayName()));
}

bool EditorWindowFiles::eventFilter(QObject* watched, QEvent* event) {
    // A close passes unasked once the quit is settled, or while closing does not quit.
    if (watched == &m_window && event->type() == QEvent::Close && !m_settledQuit && m_closingQuits) {
        // One canvas per process: closing its window ends the program, so it is asked as at quit.
        if (m_files.shouldQuit()) {
            m_settledQuit = true;
        } else {
            // Ignoring the event keeps the window open, and returning true stops it from reaching
            // the window's own handler.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool EditorWindowFiles::quit() {
    // The settled flag is tested first, so a quit after an accepted close does not ask the user
    // twice.
    if (!m_settledQuit && !m_files.shouldQuit()) {
        return false;
    }
    // Set before quitting, since Qt 6 can send the windows close events as it quits and the filter
    // would otherwise ask again.
    m_settledQuit = true;
    QCoreApplication::quit();
    return true;
}

QAction* EditorWindowFiles::revertAction() const {
    return m_window.actionBinder().action(QStringLiteral("file.revert"));
}

QAction* EditorWindowFiles::settingsAction() const {
    return m_window.actionBinder().action(QStringLiteral("file.settings"));
}
