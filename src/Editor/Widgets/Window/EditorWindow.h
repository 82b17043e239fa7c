#pragma once

#include <QMainWindow>

class BackgroundPopover;
class CanvasChromeState;
class CanvasDocument;
class CanvasReadout;
class ClipboardPaste;
class EditorActionBinder;
class EditorActions;
class EditorCommands;
class EditorKeys;
class EditorViewport;
class InspectorColumn;
class NoticePanel;
class PictureIntake;
class Preferences;
class QAction;
class QMenu;
class QStackedWidget;
class ShortcutStore;
class StartScreen;
class WorkspaceView;

// The editor window ("vistrola.editor"): the start screen while the canvas is empty, otherwise the
// workspace with the canvas, the floating controls and the size badge; the menu bar (File, Edit,
// Capture, Arrange, View, Help) made from the actions table. It shows the document it is given and owns no
// model state.
//
// Others build on it through:
// - `menu(title)`: the top-level menu of that title, made on first use; "File", "Edit", "View",
//   "Window" and "Help" keep that order whoever asks first, other titles go before "Window".
// - `commands()`: install the handlers of commands carried out elsewhere (capture, files, export).
// - `backgroundPopover().setContent(widget)`: the background picker inside the Background popover.
// - `pasteAction()`: Ctrl+V onto the canvas (file addresses and pictures, else the document's
//   paste, with a large copy of elements read on a worker: see ClipboardPaste), the Edit menu's Paste.
// - `inspectorColumn().setContent(widget)`: the inspector beside the canvas.
// - `editorActions()`: the commands of the menus, toolbar and context menu; `actionBinder().action(id)`
//   is the window's Qt action of one of them.
class EditorWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit EditorWindow(CanvasDocument& document, QWidget* parent = nullptr);
    EditorWindow(CanvasDocument& document, ShortcutStore& shortcuts, Preferences& preferences,
                 CanvasChromeState& chrome, CanvasReadout& readout, QWidget* parent = nullptr);
    ~EditorWindow() override;

    CanvasDocument& document() const { return m_document; }
    EditorViewport& viewport() const { return *m_viewport; }
    EditorCommands& commands() const { return *m_commands; }
    EditorActions& editorActions() const { return *m_actions; }
    EditorActionBinder& actionBinder() const { return *m_binder; }
    EditorKeys& keys() const { return *m_keys; }
    PictureIntake& pictureIntake() const { return *m_intake; }
    ClipboardPaste& clipboardPaste() const { return *m_clipboardPaste; }
    BackgroundPopover& backgroundPopover() const;
    StartScreen& startScreen() const { return *m_startScreen; }
    WorkspaceView& workspace() const { return *m_workspace; }
    InspectorColumn& inspectorColumn() const { return *m_inspectorColumn; }

    QMenu* menu(const QString& title);
    QAction* pasteAction() const { return m_pasteAction; }

    // Puts the canvas's clipboard contents onto the canvas (see pasteAction).
    void paste();
    // A short message in the column of panels at the bottom of the canvas area (or of the start
    // screen) that goes away by itself, 5 s after the last one.
    void showNotice(const QString& message);
    // While a session is restored the canvas area shows, its badge saying so, rather than the
    // start screen an empty canvas otherwise shows.
    void setRestoringSession(bool restoring);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeNoticeOnStartScreen();
    void buildMenuBar();
    void followEmptiness();

    CanvasDocument& m_document;
    ShortcutStore& m_shortcuts;
    Preferences& m_preferences;
    CanvasChromeState& m_chrome;
    EditorViewport* m_viewport = nullptr;
    std::unique_ptr<EditorCommands> m_commands;
    EditorActions* m_actions = nullptr;
    EditorActionBinder* m_binder = nullptr;
    std::unique_ptr<EditorKeys> m_keys;
    PictureIntake* m_intake = nullptr;
    ClipboardPaste* m_clipboardPaste = nullptr;
    QStackedWidget* m_pages = nullptr;
    StartScreen* m_startScreen = nullptr;
    WorkspaceView* m_workspace = nullptr;
    InspectorColumn* m_inspectorColumn = nullptr;
    NoticePanel* m_notice = nullptr;
    QAction* m_pasteAction = nullptr;
    bool m_restoringSession = false;
};
