#pragma once

#include "Capture/CaptureDesktop.h"
#include "Capture/CapturePreferences.h"
#include "Platform/ScreenshotTool.h"
#include "Platform/ViewTimer.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class CanvasDocument;
class Clipboard;
class RecentCaptures;
class ToastHUD;

// The process's runner of screenshot captures, from the request to the delivery.
//
// One capture at a time: `isCapturing` (mirrored on the document) is set at the start and cleared
// by `finishCapture`, which every path of a started capture reaches; a request while it is set is
// ignored. A capture hides the application's titled windows (unless "vistrola.capture.hideApp" is
// off), dismisses the quick-share panel and the toast, waits 0.2 s (0.05 s when nothing was hidden),
// then by kind: an area runs the screenshot program's own selection; a window is picked with the
// picker (where the desktop lists windows) and taken 0.1 s after the pick, once the picker is off
// the screen; a screen counts down "vistrola.capture.delay" seconds (after a display pick on
// desktops with two or more screens) and is taken 0.2 s later. 0.12 s after the program ends, the
// picture is trimmed and delivered where the preferences send that kind (the per-kind destination,
// else the global one): the editor, the quick-share panel, the clipboard or a file in the export
// folder, and kept in the recent captures.
//
// Origin `newProject` (the capture keys, the top Capture items) puts an editor delivery on a fresh
// canvas when the open one has content (undo brings it back: one step "Capture on a New Canvas");
// origin `canvas` ("Add to This Canvas", the toolbar) always adds to the open canvas.
//
// A cancelled selection gives no picture and no message. A program that fails says why in the
// toast; one that cannot start is a modal alert; the desktop's refusal shows the permission card.
class CaptureFlow : public QObject {
    Q_OBJECT

public:
    // The services a flow works with; tests pass fakes.
    struct Services {
        ScreenshotTool* tool = nullptr;
        Clipboard* clipboard = nullptr;
        ToastHUD* toast = nullptr;
        // Read on first use: the store loads its folder then.
        std::function<RecentCaptures&()> recentCaptures;
        ViewTimerFactory timers;
        std::function<QDateTime()> now;
    };
    // The shared tool, clipboard, toast and recent captures, Qt timers and the system clock.
    static Services defaultServices();

    static constexpr int waitAfterHidingMs = 200;
    static constexpr int waitWithoutHidingMs = 50;
    static constexpr int waitAfterPickMs = 100;
    static constexpr int waitAfterCountdownMs = 200;
    static constexpr int waitAfterToolMs = 120;
    static constexpr int countdownTickMs = 1000;

    static CaptureFlow& shared();

    explicit CaptureFlow(Services services = defaultServices(), QObject* parent = nullptr);
    ~CaptureFlow() override;

    // The canvas that receives editor deliveries (held weakly).
    void setDocument(CanvasDocument* document);
    // How a capture onto a new canvas clears the open one: answers whether it had elements (the file
    // controller's fresh canvas for a capture). Without it the picture is added to the open canvas.
    void setFreshCanvas(std::function<bool()> freshCanvas);
    // The desktop's windows, picker and countdown; without one nothing is hidden or picked.
    void setDesktop(CaptureDesktop* desktop);
    // The quick-share panel; until one is set, quick-share captures go to the editor.
    void setQuickShare(QuickShareSink* quickShare);

    // Starts a capture; returns at once. Ignored while a capture runs.
    void capture(CaptureKind kind, CaptureOrigin origin);
    bool isCapturing() const { return m_isCapturing; }

    // Delivery actions, also used by the quick-share panel and the recent captures menu.
    void copyImage(const QImage& picture);
    // Puts the picture on the document's canvas (see the class comment for the origins) with
    // nothing selected and the select tool current; true when a canvas with elements was replaced.
    bool placeCapture(const QImage& picture, CaptureOrigin origin);
    // Brings the editor forward and places the picture.
    bool openImageInEditor(const QImage& picture, CaptureOrigin origin);
    // Writes the picture into the export folder in the export format, under the next free name
    // ("<name> 2.png", …); toasts where it went, or why it could not. The written file, or nothing.
    std::optional<QString> saveCaptureToFile(const QImage& picture);

Q_SIGNALS:
    void isCapturingChanged(bool capturing);
    // The screenshot program is asked for this shot now (tests follow the flow's steps by it).
    void screenshotRequested(const ScreenshotRequest& request);
    // The screenshot program answered; the picture is read and delivered 0.12 s later.
    void screenshotReturned();
    // A capture ended; `delivered` tells whether a picture was delivered.
    void captureFinished(bool delivered);
    // A capture went onto a canvas with no elements and no file: it is all the canvas holds.
    void capturePlacedAlone();

private:
    void setCapturing(bool capturing);
    void after(int milliseconds, std::function<void()> step);
    void startKind(CaptureKind kind);
    // Opens the picker; its answer goes to `picked` while the flow lives.
    void pick(PickerMode mode, void (CaptureFlow::*picked)(const std::optional<CaptureTarget>&));
    void windowPicked(const std::optional<CaptureTarget>& target);
    void displayPicked(const std::optional<CaptureTarget>& target);
    void countdownThenCapture(const std::optional<CaptureTarget>& display);
    void captureScreen(const std::optional<CaptureTarget>& display);
    void runScreenshotTool(CaptureKind kind, const ScreenshotRequest& request);
    void screenshotFinished(CaptureKind kind, const ScreenshotResult& result);
    void finishCapture(CaptureKind kind, const QImage& picture, const ScreenshotResult& result);
    void deliverCapture(const QImage& picture, CaptureDestination destination);
    bool hidesApp() const;

    Services m_services;
    QPointer<CanvasDocument> m_document;
    std::function<bool()> m_freshCanvas;
    CaptureDesktop* m_desktop = nullptr;
    QuickShareSink* m_quickShare = nullptr;
    std::unique_ptr<ViewTimer> m_step;
    std::function<void()> m_pendingStep;
    std::unique_ptr<ViewTimer> m_countdown;
    int m_countdownRemaining = 0;
    bool m_isCapturing = false;
    CaptureOrigin m_origin = CaptureOrigin::newProject;
    CaptureKind m_kind = CaptureKind::area;
    bool m_didExplainNewProject = false;
    // Tells apart the screenshot runs, so a late answer of an abandoned one is dropped.
    quint64 m_run = 0;
};
