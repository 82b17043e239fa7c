/*
 * Connects the tray icon with the rest of the program in both directions. Changes to captures,
 * editor actions, recent lists and shortcut keys start a zero-delay timer, which takes a new
 * menuInputs snapshot and gives the tray item the rows made from it. A chosen row comes back
 * through choose, which passes it to the service that does the work. Separately, applyPolicy turns
 * the tray preferences and the presence of a tray into the icon's visibility and the effect of
 * closing the editor; launch leads to it and then starts the tray watch.
 */
#include "App/Tray/TrayController.h"

#include "Capture/CaptureDesktop.h"
#include "Capture/CaptureFlow.h"
#include "Capture/RecentCaptures.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Files/DocumentFiles.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowFiles.h"
#include "Platform/BoundedFileRead.h"
#include "Platform/InputLimits.h"
#include "Platform/Preferences.h"
#include "Settings/ShortcutSettingsModel.h"
#include "Settings/ShortcutStore.h"

#include <QApplication>
#include <QEvent>

namespace {

const QString hideDockIconKey = QStringLiteral("vistrola.menuBar.hideDockIcon");
const QString showStatusItemKey = QStringLiteral("vistrola.menuBar.showStatusItem");
constexpr int trayWaitAttempts = 20;
constexpr int trayWaitStepMs = 100;
constexpr int trayWatchMs = 2000;

// One job submenu from the editor's own picture commands, which say whether they can run.
TrayJobMenu trayJobMenu(const EditorActions& actions, const QString& startID, const QString& cancelID,
                        bool running) {
    // Commands the editor does not know are left out, and the cancel row is listed only while the
    // job runs. Availability follows the start command alone.
    TrayJobMenu menu;
    menu.running = running;
    for (const QString& id : {startID, cancelID}) {
        if (!actions.contains(id) || (id == cancelID && !running)) {
            continue;
        }
        const EditorActionState state = actions.state(id);
        TrayMenuItem item;
        item.id = id;
        item.title = state.title;
        item.enabled = state.enabled;
        menu.items.append(item);
        if (id == startID) {
            menu.available = state.enabled;
        }
    }
    return menu;
}

} // namespace

std::array<QString, 3> captureKeyNotes(ShortcutStore& shortcuts) {
    const ShortcutAction actions[] = {ShortcutAction::captureArea, ShortcutAction::captureWindow,
                                      ShortcutAction::captureScreen};
    std::array<QString, 3> notes;
    // The order area, window, screen has to match captureKeys in menuInputs and the capture rows
    // in trayMenuItems, which are paired by position.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        notes[i] = ShortcutSettingsModel::hotKeyMenuNote(shortcuts.hotKeyStatus(actions[i]), actions[i],
                                                         shortcuts.keyText(actions[i]))
                       .value_or(QString());
    }
    return notes;
}

// m_thumbnails is built from a reference held in m_services, so m_services must stay declared
// before it.
TrayController::TrayController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_thumbnails(m_services.recentCaptures) {
    // With a zero interval the timer fires once control is back in the event loop, so a burst of
    // change signals leads to one rebuild.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, [this] { m_item.setItems(trayMenuItems(menuInputs())); });
    connect(&m_item, &TrayItem::chosen, this, &TrayController::choose);
    connect(&m_item, &TrayItem::menuAboutToShow, this, [this] {
        // A list that changed on disk since (a recent file removed) is shown as it is now.
        if (m_rebuild.isActive()) {
            // Stopped so that the pending rebuild does not clear and refill the menu while it is
            // open.
            m_rebuild.stop();
            m_item.setItems(trayMenuItems(menuInputs()));
        }
    });
    connect(&m_services.flow, &CaptureFlow::isCapturingChanged, this, &TrayController::scheduleRebuild);
    connect(&m_services.window.editorActions(), &EditorActions::changed, this,
            &TrayController::scheduleRebuild);
    // Listens to the thumbnails and not to the capture list itself, so the pictures are already up
    // to date when the rebuild is scheduled.
    connect(&m_thumbnails, &RecentCaptureThumbnails::changed, this, &TrayController::scheduleRebuild);
    connect(&m_services.files, &DocumentFiles::recentPathsChanged, this, &TrayController::scheduleRebuild);
    connect(&m_services.shortcuts, &ShortcutStore::changed, this, &TrayController::scheduleRebuild);
    connect(&m_services.preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == hideDockIconKey || key == showStatusItemKey) {
            applyPolicy();
        }
    });
    // Quitting is one path whether or not closing the window quits.
    m_services.window.editorActions().setHandler(QStringLiteral("file.quit"),
                                                 [this] { m_services.windowFiles.quit(); });
    // The first rows are set directly, since none of the signals above need have fired yet.
    m_item.setItems(trayMenuItems(menuInputs()));
    m_trayWatch.setInterval(trayWatchMs);
    // Compares with the answer applyPolicy last recorded, so the policy is applied again only when
    // a tray has come or gone, noticed within about 2 s.
    connect(&m_trayWatch, &QTimer::timeout, this, [this] {
        if (m_services.trayAvailable() != m_trayWasAvailable) {
            applyPolicy();
        }
    });
}

TrayMenuInputs TrayController::menuInputs() const {
    TrayMenuInputs inputs;
    inputs.isCapturing = m_services.flow.isCapturing();
    inputs.captureKeys = {m_services.shortcuts.menuKey(ShortcutAction::captureArea),
                          m_services.shortcuts.menuKey(ShortcutAction::captureWindow),
                          m_services.shortcuts.menuKey(ShortcutAction::captureScreen)};
    inputs.captureKeyNotes = captureKeyNotes(m_services.shortcuts);
    const EditorActions& actions = m_services.window.editorActions();
    inputs.backgroundRemoval = trayJobMenu(actions, QStringLiteral("image.removeBackground"),
                                           QStringLiteral("image.cancelBackgroundRemoval"),
                                           m_services.document.backgroundRemovalStatus().has_value());
    inputs.upscale =
        trayJobMenu(actions, QStringLiteral("image.upscale"), QStringLiteral("image.cancelUpscale"),
                    m_services.document.upscaleStatus().has_value());
    for (const RecentCapture& capture : m_services.recentCaptures.entries()) {
        inputs.recentCaptures.append(
            {RecentCaptures::menuTitle(capture), m_thumbnails.thumbnail(capture.path)});
    }
    inputs.recentProjects = m_services.files.recentPaths();
    // The row stays enabled when the action is not registered; otherwise it follows the action's
    // own state.
    inputs.canOpenSettings = !actions.contains(QStringLiteral("file.settings")) ||
                             actions.state(QStringLiteral("file.settings")).enabled;
    return inputs;
}

TrayPolicy TrayController::currentPolicy(bool launchedForWork) const {
    TrayPolicyInputs inputs;
    inputs.hideDockIcon = m_services.preferences.boolValue(hideDockIconKey, false);
    inputs.showStatusItem = m_services.preferences.boolValue(showStatusItemKey, true);
    inputs.trayAvailable = m_services.trayAvailable();
    inputs.launchedForWork = launchedForWork;
    return trayPolicy(inputs);
}

void TrayController::launch(bool launchedForWork, std::function<void()> editorFirstShown) {
    m_editorFirstShown = std::move(editorFirstShown);
    // Installed before the wait, because waitForTray can finish at once and show the window within
    // this call, and that first show must be seen.
    m_services.window.installEventFilter(this);
    waitForTray(0, launchedForWork);
}

// Polls only when the program is meant to start in the tray. Attempts 0 to 19 each schedule
// another 100 ms later, and attempt 20 goes on without a tray after about 2 s. A tray that appears
// after 250 ms is found by attempt 3, at about 300 ms.
void TrayController::waitForTray(int attempt, bool launchedForWork) {
    const bool wantsTray = m_services.preferences.boolValue(hideDockIconKey, false) && !launchedForWork;
    if (!wantsTray || m_services.trayAvailable() || attempt >= trayWaitAttempts) {
        finishLaunch(launchedForWork);
        return;
    }
    QTimer::singleShot(trayWaitStepMs, this,
                       [this, attempt, launchedForWork] { waitForTray(attempt + 1, launchedForWork); });
}

void TrayController::finishLaunch(bool launchedForWork) {
    // Runs before m_launched is set, so the last step of applyPolicy cannot show a hidden editor
    // before the launch decision below is made.
    applyPolicy();
    m_launched = true;
    m_trayWatch.start();
    if (currentPolicy(launchedForWork).showsEditorAtLaunch) {
        m_services.window.show();
    }
}

bool TrayController::eventFilter(QObject* watched, QEvent* event) {
    // The exchange empties the callback, so later shows do not run it again. The timer delays it
    // until the show event has been handled, and the event itself is passed on.
    if (watched == &m_services.window && event->type() == QEvent::Show && m_editorFirstShown) {
        QTimer::singleShot(0, this, std::exchange(m_editorFirstShown, {}));
    }
    return QObject::eventFilter(watched, event);
}

void TrayController::applyPolicy() {
    m_trayWasAvailable = m_services.trayAvailable();
    // The kind of launch matters only for showing the editor at launch, which finishLaunch
    // decides, so false is passed here.
    const TrayPolicy policy = currentPolicy(false);
    if (policy.storesShowStatusItem) {
        m_services.preferences.setValue(showStatusItemKey, true);
    }
    m_item.setVisible(policy.showsTrayItem);
    // Both settings take the same value, so the editor's own closing and Qt's last-window rule
    // agree on whether the program ends.
    m_services.windowFiles.setClosingQuits(policy.closingEditorQuits);
    QApplication::setQuitOnLastWindowClosed(policy.closingEditorQuits);
    // Without the tray item a program with no window would be out of reach.
    if (!policy.showsTrayItem && m_launched && !m_services.window.isVisible()) {
        m_services.desktop.showEditorWindow();
    }
}

void TrayController::scheduleRebuild() {
    // Starting a timer that is already running restarts it, so repeated calls still give one
    // rebuild.
    m_rebuild.start();
}

void TrayController::choose(const QString& id, int index) {
    CaptureFlow& flow = m_services.flow;
    const auto capture = [&flow](CaptureKind kind) { flow.capture(kind, CaptureOrigin::newProject); };
    if (id == QLatin1String(TrayMenuIds::captureArea)) {
        capture(CaptureKind::area);
    } else if (id == QLatin1String(TrayMenuIds::captureWindow)) {
        capture(CaptureKind::window);
    } else if (id == QLatin1String(TrayMenuIds::captureScreen)) {
        capture(CaptureKind::screen);
    } else if (id == QLatin1String(TrayMenuIds::openEditor)) {
        m_services.desktop.showEditorWindow();
    } else if (id == QLatin1String(TrayMenuIds::openRecentCapture)) {
        const QList<RecentCapture>& entries = m_services.recentCaptures.entries();
        // The index dates from when the menu was built, and the list may have become shorter
        // since.
        if (index < 0 || index >= entries.size()) {
            return;
        }
        // A capture whose file is gone or unreadable does nothing; the store drops it in time.
        const std::optional<QByteArray> bytes =
            readFileWithin(entries[index].path, InputLimits::maxPictureFileBytes);
        const QImage picture = bytes ? decodePicture(*bytes) : QImage();
        if (!picture.isNull()) {
            flow.openImageInEditor(picture, CaptureOrigin::newProject);
        }
    } else if (id == QLatin1String(TrayMenuIds::clearRecentCaptures)) {
        m_services.recentCaptures.clear();
    } else if (id == QLatin1String(TrayMenuIds::openRecentProject)) {
        const QStringList paths = m_services.files.recentPaths();
        if (index >= 0 && index < paths.size()) {
            m_services.desktop.showEditorWindow();
            m_services.files.open({paths[index]});
        }
    } else if (id == QLatin1String(TrayMenuIds::clearRecentProjects)) {
        m_services.files.clearRecents();
    } else if (id == QLatin1String(TrayMenuIds::settings)) {
        m_services.window.editorActions().run(QStringLiteral("file.settings"));
    } else if (id == QLatin1String(TrayMenuIds::quit)) {
        m_services.windowFiles.quit();
    } else if (m_services.window.editorActions().contains(id)) {
        // Rows of the job submenus carry the editor's own action ids, set in trayJobMenu, so they
        // arrive here and run as they would from the editor.
        m_services.window.editorActions().run(id);
    }
}
