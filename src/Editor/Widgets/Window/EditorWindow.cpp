/*
 * Assembles the editor window and keeps its page and its notice in step with the document. The
 * constructor builds in order of need: viewport and commands first, then the two pages, the
 * notice, the actions with their binder, and last the menus, toolbar and key handling that use
 * them. Each change of the document's elements passes through followEmptiness, which picks the
 * page and moves the single notice panel to it. Refused pictures, redaction warnings and unkept
 * settings all end in showNotice.
 */
#include "Editor/Widgets/Window/EditorWindow.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/ClipboardPaste.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Commands/EditorKeys.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/LaunchEnvironment.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Canvas/ObjectContextMenuPopup.h"
#include "Editor/Widgets/Onboarding/StartScreen.h"
#include "Editor/Widgets/Popovers/BackgroundPopover.h"
#include "Editor/Widgets/Window/EditorActionBinder.h"
#include "Editor/Widgets/Window/EditorToolbar.h"
#include "Editor/Widgets/Window/FocusedTextCommands.h"
#include "Editor/Widgets/Window/InspectorColumn.h"
#include "Editor/Widgets/Window/KeyMonitor.h"
#include "Editor/Widgets/Window/WindowConfigurator.h"
#include "Editor/Widgets/Workspace/FloatingControls.h"
#include "Editor/Widgets/Workspace/NoticePanel.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Platform/Preferences.h"
#include "Platform/Widgets/PersonActing.h"
#include "Settings/ShortcutStore.h"
#include "Settings/UnkeptSettingsNotice.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The window opens the inspector by writing this preference, not by calling the column.
const QString showInspectorKey = QStringLiteral("vistrola.showInspector");
const QString hasSeenWelcomeKey = QStringLiteral("vistrola.hasSeenWelcome");

// Where a menu of this title goes in the menu bar; unknown titles come before "Window".
int menuRank(const QString& title) {
    // Ranks are ten apart, so a title not in the list fits between two known ones: "View" gives 4
    // * 10 = 40, "Window" gives 50, and an unknown title gets 45.
    static const QStringList order{QStringLiteral("File"),    QStringLiteral("Edit"),
                                   QStringLiteral("Capture"), QStringLiteral("Arrange"),
                                   QStringLiteral("View"),    QStringLiteral("Window"),
                                   QStringLiteral("Help")};
    const int index = int(order.indexOf(title));
    return index >= 0 ? index * 10 : 45;
}

} // namespace

// Fills in the shared stores. They and the document are held by reference, so they must outlive
// the window.
EditorWindow::EditorWindow(CanvasDocument& document, QWidget* parent)
    : EditorWindow(document, ShortcutStore::shared(), Preferences::shared(), CanvasChromeState::shared(),
                   CanvasReadout::shared(), parent) {}

EditorWindow::EditorWindow(CanvasDocument& document, ShortcutStore& shortcuts, Preferences& preferences,
                           CanvasChromeState& chrome, CanvasReadout& readout, QWidget* parent)
    : QMainWindow(parent), m_document(document), m_shortcuts(shortcuts), m_preferences(preferences),
      m_chrome(chrome) {
    setObjectName(QStringLiteral("vistrola.editor"));
    setWindowTitle(QStringLiteral("Vistrola"));
    setMinimumSize(1120, 720);
    resize(minimumSize());

    // Made before the pages and the keys, which take a reference to it.
    m_viewport = new EditorViewport(document, this);
    // Held by unique_ptr, so it is gone before the base class deletes the child objects that were
    // given a reference to it. Their destructors must not touch it.
    m_commands = std::make_unique<EditorCommands>();
    m_commands->setHandler(ShortcutAction::cropImage, [&document] { document.toggleCrop(); });
    m_intake = new PictureIntake(document, this);
    m_clipboardPaste = new ClipboardPaste(document, this);

    m_pages = new QStackedWidget(this);
    m_startScreen = new StartScreen(document, *m_commands, *m_intake, shortcuts, m_pages);
    m_workspace = new WorkspaceView(document, *m_viewport, *m_intake, chrome, readout, shortcuts, m_pages);
    m_pages->addWidget(m_startScreen);
    m_pages->addWidget(m_workspace);
    // The pages, and beside them on the trailing side the inspector's column.
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch of 1 gives the pages all the width that the inspector's column leaves.
    row->addWidget(m_pages, 1);
    m_inspectorColumn = new InspectorColumn(document, preferences, central);
    row->addWidget(m_inspectorColumn);
    setCentralWidget(central);

    // The notice starts as a child of the start screen. Its parent is the record of where it
    // stands now, which followEmptiness and placeNoticeOnStartScreen both test.
    m_notice = new NoticePanel(m_startScreen);
    m_startScreen->installEventFilter(this);
    m_notice->installEventFilter(this);

    connect(m_startScreen, &StartScreen::pasteRequested, this, &EditorWindow::paste);
    connect(m_intake, &PictureIntake::refused, this, &EditorWindow::showNotice);
    connect(&m_document, &CanvasDocument::picturesRefusedForRoom, this,
            [this] { showNotice(CanvasDocument::noRoomForPicturesText()); });
    connect(&m_document, &CanvasDocument::copiedPicturesUnderRedactions, this, [this] {
        showNotice(QStringLiteral("The copied picture still holds the pixels under its redactions."));
    });
    // A setting changed in this window that cannot be kept ("Don't show tips", a switch of the View
    // menu, a tool's style) is said in the notice, once a session.
    UnkeptSettingsNotice::of(preferences).addPlace(this, personActsIn(*this), [this](const QString& message) {
        showNotice(message);
    });
    connect(&document, &CanvasDocument::elementsChanged, this, &EditorWindow::followEmptiness);
    // A request for the canvas size controls opens the inspector, which holds them.
    connect(&chrome, &CanvasChromeState::canvasSizeRequestChanged, this,
            [this] { m_preferences.setValue(showInspectorKey, true); });
    // The signal tells only of later changes, so a document that already holds elements needs this
    // first call. It uses the pages and the notice, which must exist by now.
    followEmptiness();
    // Must come before the binder, the menu bar, the toolbar and the context menu, which are all
    // built on these actions.
    m_actions = new EditorActions(document, *m_commands, shortcuts, preferences, chrome, this);
    connect(m_startScreen, &StartScreen::commandRequested, m_actions, &EditorActions::run);
    m_binder = new EditorActionBinder(*m_actions, *this);
    buildMenuBar();
    addToolBar(Qt::TopToolBarArea, new EditorToolbar(document, *m_binder, shortcuts, this));
    new ObjectContextMenuPopup(m_workspace->canvasView(), document, *m_actions);

    // Declared after m_commands in the class, so it is destroyed first and the commands it refers
    // to are still there.
    m_keys = std::make_unique<EditorKeys>(document, *m_viewport, *m_commands, shortcuts, chrome, readout,
                                          preferences);
    new KeyMonitor(
        *this, [this](const QKeyEvent& event) { return m_keys->handleKeyDown(event); }, this);
    new WindowConfigurator(*this);
    // Runs last, so that a change made to the document here meets connected slots and finished
    // menus.
    applyLaunchEnvironment(document, QProcessEnvironment::systemEnvironment());
}

// Defined here because the unique_ptr members need the full types of EditorCommands and
// EditorKeys, which the header only declares.
EditorWindow::~EditorWindow() = default;

BackgroundPopover& EditorWindow::backgroundPopover() const {
    return m_workspace->floatingControls().popover();
}

// Returns the menu whose title matches exactly, or makes one and puts it before the first menu of
// a higher rank. With File (0) and View (40) in the bar, Edit (10) goes before View. Two unknown
// titles both rank 45, and since 45 is not above 45 the later one lands after the earlier.
QMenu* EditorWindow::menu(const QString& title) {
    const QList<QAction*> existing = menuBar()->actions();
    for (QAction* action : existing) {
        if (action->menu() && action->menu()->title() == title) {
            return action->menu();
        }
    }
    auto* created = new QMenu(title, menuBar());
    // The object name drops the mnemonic mark and the capitals: "Edit" becomes
    // "vistrola.menu.edit".
    created->setObjectName(QStringLiteral("vistrola.menu.") +
                           QString(title).remove(QLatin1Char('&')).toLower());
    const int rank = menuRank(title);
    for (QAction* action : existing) {
        if (action->menu() && menuRank(action->menu()->title()) > rank) {
            menuBar()->insertMenu(action, created);
            return created;
        }
    }
    menuBar()->addMenu(created);
    return created;
}

// Needs the actions, the binder and the workspace. Also installs the handlers of those commands
// that the window carries out itself.
void EditorWindow::buildMenuBar() {
    m_actions->setHandler(QStringLiteral("edit.paste"), [this] { paste(); });
    m_actions->setHandler(QStringLiteral("image.resetCrop"), [this] { m_document.resetCrop(); });
    // Quit is run as a close of the window, so the event filter of EditorWindowFiles can still
    // refuse it.
    m_actions->setHandler(QStringLiteral("file.quit"), [this] { close(); });
    // Close acts on whichever of the program's windows has the keyboard.
    m_actions->setHandler(QStringLiteral("file.close"), [] {
        // Null while no window of the program is active; the command then does nothing.
        if (QWidget* active = QApplication::activeWindow()) {
            active->close();
        }
    });
    // Lets the editing commands go to a text field that has the keyboard. runOnFocusedText answers
    // false when the focus is elsewhere.
    m_actions->setTextTarget(runOnFocusedText, focusedWidgetTakesText);
    // Moving the focus changes whether a text field or the canvas is the target, so the actions
    // are told to look again.
    connect(qApp, &QApplication::focusChanged, m_actions, &EditorActions::notifyChanged);
    for (const MenuSpec& spec : editorMenuBar()) {
        m_binder->fillMenu(menu(spec.title), spec.entries);
    }
    m_pasteAction = m_binder->action(QStringLiteral("edit.paste"));
    // The background popover holds the keyboard while it is open: undo and redo work there too, and
    // its own key closes it as the canvas size key does on its way to the size panel.
    m_workspace->floatingControls().popover().addActions(
        {m_binder->action(QStringLiteral("edit.undo")), m_binder->action(QStringLiteral("edit.redo")),
         m_binder->action(QStringLiteral("view.background")),
         m_binder->action(QStringLiteral("view.canvasSize"))});
}

// Safe to call on each change of the elements: the notice moves only when its parent is not the
// page that is wanted.
void EditorWindow::followEmptiness() {
    const bool empty = m_document.elements().isEmpty();
    // The notice goes with the page on screen, into the canvas area's column or onto the start screen.
    if (empty && m_notice->parent() != m_startScreen) {
        // The workspace lets go of the panel before it gets its new parent.
        m_workspace->setNotice(nullptr);
        // Read before setParent, which hides a widget. isHidden tells the panel's own state,
        // whereas isVisible would also be false whenever the page around it is not on screen.
        const bool shown = !m_notice->isHidden();
        m_notice->setParent(m_startScreen);
        m_notice->setVisible(shown);
        // The filter was taken off when the panel went to the workspace. It goes back on after
        // setVisible, so it misses that Show event and the panel is placed by hand below.
        m_notice->installEventFilter(this);
        placeNoticeOnStartScreen();
    } else if (!empty && m_notice->parent() != m_workspace) {
        // On the workspace the panel's place is no longer this window's to set, so its events are
        // not watched.
        m_notice->removeEventFilter(this);
        m_workspace->setNotice(m_notice);
    }
    // The cast gives both branches one pointer type; the two page classes do not convert to each
    // other.
    m_pages->setCurrentWidget(empty ? static_cast<QWidget*>(m_startScreen) : m_workspace);
}

// Does nothing while the notice is on the workspace or hidden, so callers need not check first.
void EditorWindow::placeNoticeOnStartScreen() {
    if (m_notice->parent() != m_startScreen || m_notice->isHidden()) {
        return;
    }
    // Where the canvas area's column stands: centred, its lowest plate 66 points above the bottom.
    const int width = std::min(m_notice->sizeHint().width(), m_startScreen->width());
    // The width is capped at the start screen's, so the height has to be worked out for that width
    // rather than taken from the size hint.
    const int height = m_notice->heightForWidth(width);
    m_notice->setGeometry((m_startScreen->width() - width) / 2,
                          m_startScreen->height() - 66 + NoticePanel::shadowRoom + 4 - height, width, height);
    m_notice->raise();
}

// Places the notice again when the start screen is resized or shown, and when the notice appears
// or its layout changes. It consumes nothing: the events go on to the base class.
bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool moved =
        (watched == m_startScreen && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) ||
        (watched == m_notice && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest));
    if (moved) {
        placeNoticeOnStartScreen();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Addresses are offered to the picture intake first. If it takes none, or the clipboard has no
// addresses or no data, the ordinary paste runs.
void EditorWindow::paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasUrls() && m_intake->take(*data)) {
        return;
    }
    m_clipboardPaste->paste();
}

void EditorWindow::showNotice(const QString& message) {
    // Posted before placing, because the new text can change the size that the placing works from.
    m_notice->post(message);
    placeNoticeOnStartScreen();
}
