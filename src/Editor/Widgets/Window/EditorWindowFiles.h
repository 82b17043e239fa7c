#pragma once

#include <QObject>

class DocumentFiles;
class EditorWindow;
class ProgressBadge;
class QAction;

// The file side of the editor window: the File menu's file controller, the file commands behind the start
// screen and the keys, the window's title with its unsaved-changes mark and file path, the badge that
// shows a session being restored, and closing the window, which is quitting: the close goes ahead
// only once the work is safe or the user gave it up.
class EditorWindowFiles : public QObject {
    Q_OBJECT

public:
    EditorWindowFiles(EditorWindow& window, DocumentFiles& files);

    // The user's work was settled by a close or a quit that went ahead; nothing is left to save at exit.
    bool hasSettledQuit() const { return m_settledQuit; }
    // Whether closing the window quits (the default). When the program stays in the tray, closing
    // only puts the window away: the canvas and its unsaved changes stay as they are.
    void setClosingQuits(bool quits) { m_closingQuits = quits; }
    // Ends the program once the work is safe or the user gave it up, whether or not the window
    // shows; false when the user kept the program running.
    bool quit();

    QAction* revertAction() const;
    QAction* settingsAction() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFile();
    void followRestoring(int decoded, int total);

    EditorWindow& m_window;
    DocumentFiles& m_files;
    ProgressBadge* m_restoringBadge = nullptr;
    bool m_settledQuit = false;
    bool m_closingQuits = true;
};
