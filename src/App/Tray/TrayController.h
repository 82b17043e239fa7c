#pragma once

#include "App/Tray/RecentCaptureThumbnails.h"
#include "App/Tray/TrayItem.h"
#include "App/Tray/TrayPolicy.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class CanvasDocument;
class CaptureDesktop;
class CaptureFlow;
class DocumentFiles;
class EditorWindow;
class EditorWindowFiles;
class Preferences;
class RecentCaptures;
class ShortcutStore;

// The notes of the tray's capture rows: what stops each capture key (area, window, screen) from
// working, in the words the Shortcuts tab uses; empty for a key that works.
std::array<QString, 3> captureKeyNotes(ShortcutStore& shortcuts);

// The tray item over the program's services: keeps its menu up to date with the captures, the
// selection's picture jobs, the capture keys and both recent lists; runs what is chosen; and
// applies the tray policy at launch and whenever either tray preference changes.
class TrayController : public QObject {
    Q_OBJECT

public:
    struct Services {
        CanvasDocument& document;
        DocumentFiles& files;
        EditorWindowFiles& windowFiles;
        CaptureFlow& flow;
        CaptureDesktop& desktop;
        EditorWindow& window;
        Preferences& preferences;
        RecentCaptures& recentCaptures;
        ShortcutStore& shortcuts;
        // Whether the desktop shows tray items now.
        std::function<bool()> trayAvailable;
    };

    explicit TrayController(Services services, QObject* parent = nullptr);

    // Shows the editor, or leaves the program in the tray as the policy says. A desktop's tray may
    // come up a moment after the program at login: starting in the tray waits up to 2 s for one,
    // and the icon shows whenever a tray appears later.
    // `editorFirstShown` runs once the editor first shows, now or later.
    void launch(bool launchedForWork, std::function<void()> editorFirstShown);

    TrayItem& item() { return m_item; }
    TrayMenuInputs menuInputs() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TrayPolicy currentPolicy(bool launchedForWork) const;
    void waitForTray(int attempt, bool launchedForWork);
    void finishLaunch(bool launchedForWork);
    void applyPolicy();
    void scheduleRebuild();
    void choose(const QString& id, int index);

    Services m_services;
    TrayItem m_item;
    RecentCaptureThumbnails m_thumbnails;
    QTimer m_rebuild;
    // A tray that comes up after the program (a panel late at login), or goes, is noticed here.
    QTimer m_trayWatch;
    bool m_trayWasAvailable = false;
    std::function<void()> m_editorFirstShown;
    bool m_launched = false;
};
