#pragma once

#include <QObject>

class DocumentFiles;
class EditorWindow;
class QAction;
class ShortcutStore;

// The file side of the editor window: the File menu (New Canvas, Open…, Save, Save As…, Revert to
// Saved, Settings…, Quit), the file commands behind the start screen and the keys, the window's
// title with its unsaved-changes mark and file path, and closing the window, which is quitting:
// the close goes ahead only once the work is safe or the user gave it up.
class EditorWindowFiles : public QObject {
    Q_OBJECT

public:
    EditorWindowFiles(EditorWindow& window, DocumentFiles& files, ShortcutStore& shortcuts);

    // The user's work was settled by a close that went ahead; nothing is left to save at exit.
    bool hasSettledQuit() const { return m_settledQuit; }

    QAction* revertAction() const { return m_revert; }
    QAction* settingsAction() const { return m_settings; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFileMenu();
    void refreshKeys();
    void followFile();

    EditorWindow& m_window;
    DocumentFiles& m_files;
    ShortcutStore& m_shortcuts;
    QAction* m_new = nullptr;
    QAction* m_open = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_revert = nullptr;
    QAction* m_settings = nullptr;
    bool m_settledQuit = false;
};
