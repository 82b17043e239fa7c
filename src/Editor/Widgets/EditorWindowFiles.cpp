#include "Editor/Widgets/EditorWindowFiles.h"

#include "Editor/DocumentFiles.h"
#include "Editor/EditorCommands.h"
#include "Editor/Widgets/EditorWindow.h"
#include "Settings/ShortcutStore.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>

EditorWindowFiles::EditorWindowFiles(EditorWindow& window, DocumentFiles& files, ShortcutStore& shortcuts)
    : QObject(&window), m_window(window), m_files(files), m_shortcuts(shortcuts) {
    EditorCommands& commands = window.commands();
    commands.setHandler(ShortcutAction::newCanvas, [this] { m_files.newCanvas(); });
    commands.setHandler(ShortcutAction::openDocument, [this] { m_files.showOpenPanel(); });
    commands.setHandler(ShortcutAction::saveDocument, [this] { m_files.save(); });
    commands.setHandler(ShortcutAction::saveDocumentAs, [this] { m_files.saveAs(); });
    buildFileMenu();
    connect(&m_files, &DocumentFiles::isDirtyChanged, &m_window, &QWidget::setWindowModified);
    connect(&m_files, &DocumentFiles::filePathChanged, this, &EditorWindowFiles::followFile);
    connect(&m_files, &DocumentFiles::canRevertChanged, this,
            [this] { m_revert->setEnabled(m_files.canRevert()); });
    followFile();
    m_window.setWindowModified(m_files.isDirty());
    m_window.installEventFilter(this);
}

void EditorWindowFiles::buildFileMenu() {
    QMenu* menu = m_window.menu(QStringLiteral("File"));
    EditorCommands& commands = m_window.commands();
    const auto command = [&](const QString& title, ShortcutAction action) {
        return menu->addAction(title, &m_window, [&commands, action] { commands.run(action); });
    };
    m_new = command(QStringLiteral("New Canvas"), ShortcutAction::newCanvas);
    m_open = command(QStringLiteral("Open\u2026"), ShortcutAction::openDocument);
    menu->addSeparator();
    m_save = command(QStringLiteral("Save"), ShortcutAction::saveDocument);
    m_saveAs = command(QStringLiteral("Save As\u2026"), ShortcutAction::saveDocumentAs);
    m_revert = menu->addAction(QStringLiteral("Revert to Saved"), &m_files, &DocumentFiles::revertToSaved);
    m_revert->setEnabled(m_files.canRevert());
    menu->addSeparator();
    // The settings window comes later; until then the item is there but cannot be chosen.
    m_settings = menu->addAction(QStringLiteral("Settings\u2026"));
    m_settings->setObjectName(QStringLiteral("menu.settings"));
    m_settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_settings->setEnabled(false);
    menu->addSeparator();
    QAction* quit = menu->addAction(QStringLiteral("Quit Vistrola"), &m_window, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    refreshKeys();
    connect(&m_shortcuts, &ShortcutStore::changed, this, &EditorWindowFiles::refreshKeys);
}

void EditorWindowFiles::refreshKeys() {
    m_new->setShortcut(m_shortcuts.menuKey(ShortcutAction::newCanvas));
    m_open->setShortcut(m_shortcuts.menuKey(ShortcutAction::openDocument));
    m_save->setShortcut(m_shortcuts.menuKey(ShortcutAction::saveDocument));
    m_saveAs->setShortcut(m_shortcuts.menuKey(ShortcutAction::saveDocumentAs));
}

void EditorWindowFiles::followFile() {
    const QString path = m_files.filePath();
    m_window.setWindowFilePath(path);
    m_window.setWindowTitle(path.isEmpty()
                                ? QStringLiteral("Vistrola[*]")
                                : QStringLiteral("%1[*] \u2014 Vistrola").arg(m_files.displayName()));
    m_revert->setEnabled(m_files.canRevert());
}

bool EditorWindowFiles::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Close && !m_settledQuit) {
        // One canvas per process: closing its window ends the program, so it is asked as at quit.
        if (m_files.shouldQuit()) {
            m_settledQuit = true;
        } else {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
