/*
 * Drives one screenshot from request to delivery as a chain of short steps, none of which waits
 * for the user. A step continues by scheduling the next through `after`, by handing a callback to
 * the picker, by starting the countdown, or by starting a worker thread that posts its answer back
 * to the application's thread. Results meet in `finishCapture`, where a null picture means
 * restoring the windows and reporting the status, and any other picture goes on to
 * `deliverCapture`. The origin stored at the start is read again at delivery, so it has to stay
 * unchanged while the capture runs.
 */
#include "Capture/CaptureFlow.h"

#include "Capture/NumberedFile.h"
#include "Capture/RecentCaptures.h"
#include "Capture/ToastHUD.h"
#include "Capture/TransparentEdgeTrim.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/EditorTool.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Platform/Clipboard.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const QString hideAppKey = QStringLiteral("vistrola.capture.hideApp");
const QString autoCopyKey = QStringLiteral("vistrola.capture.autoCopy");
const QString windowShadowKey = QStringLiteral("vistrola.capture.windowShadow");
const QString warningSymbol = QStringLiteral("exclamationmark.triangle.fill");

// Fills in only what the kind and the preferences decide. Callers add the picked window's id or
// the display's geometry and name afterwards; left unset, the request names no particular target.
ScreenshotRequest requestOf(CaptureKind kind) {
    ScreenshotRequest request;
    switch (kind) {
    case CaptureKind::area:
        request.mode = ScreenshotRequest::Mode::area;
        break;
    case CaptureKind::window:
        request.mode = ScreenshotRequest::Mode::window;
        break;
    case CaptureKind::screen:
        request.mode = ScreenshotRequest::Mode::screen;
        break;
    }
    request.keepWindowShadow = preferenceBoolOrDefault(windowShadowKey, false);
    return request;
}

} // namespace

CaptureFlow::Services CaptureFlow::defaultServices() {
    // The values are matched to the fields of `Services` by position, so their order must follow
    // the declaration.
    return {&ScreenshotTool::shared(),
            &Clipboard::shared(),
            &ToastHUD::shared(),
            []() -> RecentCaptures& { return RecentCaptures::shared(); },
            qtViewTimers(),
            [] { return QDateTime::currentDateTime(); }};
}

CaptureFlow& CaptureFlow::shared() {
    static CaptureFlow flow;
    return flow;
}

// `m_services` is declared before the timers and so is initialised first; the timers must be made
// from the member, because the parameter has already been moved from. The countdown has its own
// timer, as it has to keep ticking after a single start, while `m_step` fires once for each step.
CaptureFlow::CaptureFlow(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_step(m_services.timers(false)),
      m_countdown(m_services.timers(true)) {
    qRegisterMetaType<ScreenshotRequest>();
    // The step runs from a local: it may schedule the next one.
    m_step->timeout = [this] {
        const std::function<void()> step = std::exchange(m_pendingStep, nullptr);
        if (step) {
            step();
        }
    };
}

CaptureFlow::~CaptureFlow() = default;

void CaptureFlow::setDocument(CanvasDocument* document) {
    m_document = document;
}

void CaptureFlow::setFreshCanvas(std::function<bool()> freshCanvas) {
    m_freshCanvas = std::move(freshCanvas);
}

void CaptureFlow::setDesktop(CaptureDesktop* desktop) {
    m_desktop = desktop;
}

void CaptureFlow::setQuickShare(QuickShareSink* quickShare) {
    m_quickShare = quickShare;
}

// The flag and the document change before the signal goes out, so a listener finds both already in
// the new state.
void CaptureFlow::setCapturing(bool capturing) {
    m_isCapturing = capturing;
    if (m_document) {
        m_document->setIsCapturing(capturing);
    }
    Q_EMIT isCapturingChanged(capturing);
}

bool CaptureFlow::hidesApp() const {
    return preferenceBoolOrDefault(hideAppKey, true);
}

// There is a single slot for the waiting step: a second call before the timer fires replaces the
// first step, which then never runs. Schedule at most one continuation per step.
void CaptureFlow::after(int milliseconds, std::function<void()> step) {
    m_pendingStep = std::move(step);
    m_step->start(milliseconds);
}

void CaptureFlow::capture(CaptureKind kind, CaptureOrigin origin) {
    if (m_isCapturing) {
        return;
    }
    setCapturing(true);
    m_origin = origin;
    m_kind = kind;
    // Hiding comes before the wait, so the windows have time to leave the screen. The count is 0
    // without a desktop, with the preference off or with nothing to hide, and the shorter wait is
    // then used.
    const int hidden = m_desktop && hidesApp() ? m_desktop->hideAppWindows() : 0;
    if (m_quickShare) {
        m_quickShare->dismiss();
    }
    m_services.toast->dismiss();
    after(hidden > 0 ? waitAfterHidingMs : waitWithoutHidingMs, [this, kind] { startKind(kind); });
}

void CaptureFlow::startKind(CaptureKind kind) {
    // False without a desktop as well, so the branches below that need `picks` may use `m_desktop`
    // without another check.
    const bool picks = m_desktop && m_desktop->canPickTargets();
    switch (kind) {
    case CaptureKind::area:
        runScreenshotTool(kind, requestOf(kind));
        return;
    case CaptureKind::window:
        if (!picks) {
            runScreenshotTool(kind, requestOf(kind));
            return;
        }
        pick(PickerMode::window, &CaptureFlow::windowPicked);
        return;
    case CaptureKind::screen:
        if (!picks || m_desktop->screenCount() < 2) {
            countdownThenCapture(std::nullopt);
            return;
        }
        pick(PickerMode::display, &CaptureFlow::displayPicked);
        return;
    }
}

// Needs a desktop, which `startKind` has made sure of. The answer arrives later, when the flow may
// be gone, hence the guarded pointer. The hiding preference is passed on so that the picker leaves
// out the application's own windows when they are meant to be hidden.
void CaptureFlow::pick(PickerMode mode, void (CaptureFlow::*picked)(const std::optional<CaptureTarget>&)) {
    m_desktop->presentPicker(mode, hidesApp(),
                             [self = QPointer(this), picked](const std::optional<CaptureTarget>& target) {
                                 if (self) {
                                     (self.data()->*picked)(target);
                                 }
                             });
}

void CaptureFlow::windowPicked(const std::optional<CaptureTarget>& target) {
    if (!target) {
        // Closing the picker without a choice is reported as a cancelled screenshot, so the
        // windows come back and the capturing flag is cleared as after any other cancel.
        finishCapture(CaptureKind::window, {}, {ScreenshotResult::Status::cancelled, {}, {}});
        return;
    }
    ScreenshotRequest request = requestOf(CaptureKind::window);
    request.windowID = target->windowID;
    // The request is captured by value, since this function has returned by the time the step
    // runs.
    after(waitAfterPickMs, [this, request] { runScreenshotTool(CaptureKind::window, request); });
}

void CaptureFlow::displayPicked(const std::optional<CaptureTarget>& target) {
    if (!target) {
        finishCapture(CaptureKind::screen, {}, {ScreenshotResult::Status::cancelled, {}, {}});
        return;
    }
    after(waitAfterPickMs, [this, target] { countdownThenCapture(target); });
}

// With a delay of 3 the countdown shows 3 at once, then 2 and 1 on the first two ticks. The third
// tick reaches 0, stops the timer, hides the countdown and schedules the shot 200 ms later, about
// 3.2 s after the start. A delay below 1 shows no countdown.
void CaptureFlow::countdownThenCapture(const std::optional<CaptureTarget>& display) {
    const int seconds = captureDelaySeconds();
    if (seconds < 1) {
        captureScreen(display);
        return;
    }
    m_countdownRemaining = seconds;
    if (m_desktop) {
        m_desktop->showCountdown(seconds);
    }
    // Set anew for each countdown, because the handler carries the display this capture is for.
    m_countdown->timeout = [this, display] {
        --m_countdownRemaining;
        if (m_countdownRemaining > 0) {
            if (m_desktop) {
                m_desktop->showCountdown(m_countdownRemaining);
            }
            return;
        }
        // The timer has to be stopped here; another tick would take the count below 0 and schedule
        // the shot again.
        m_countdown->stop();
        if (m_desktop) {
            m_desktop->hideCountdown();
        }
        after(waitAfterCountdownMs, [this, display] { captureScreen(display); });
    };
    m_countdown->start(countdownTickMs);
}

// Without a display the request keeps no geometry or name, which is the case when no display was
// picked.
void CaptureFlow::captureScreen(const std::optional<CaptureTarget>& display) {
    ScreenshotRequest request = requestOf(CaptureKind::screen);
    if (display) {
        // The display is looked up again: one unplugged meanwhile ends the capture, and no other
        // display is taken in its place.
        const std::optional<QRect> geometry =
            m_desktop ? m_desktop->screenGeometry(display->screenName) : std::nullopt;
        if (!geometry) {
            finishCapture(
                CaptureKind::screen, {},
                {ScreenshotResult::Status::failed,
                 {},
                 QStringLiteral("The display “%1” is no longer connected.").arg(display->screenName)});
            return;
        }
        request.screenGeometry = geometry;
        request.screenName = display->screenName;
    }
    runScreenshotTool(CaptureKind::screen, request);
}

void CaptureFlow::runScreenshotTool(CaptureKind kind, const ScreenshotRequest& request) {
    Q_EMIT screenshotRequested(request);
    // Each run gets its own number, and an answer counts only while its number is the current one:
    // if run 5 has begun, a late answer from run 4 is dropped.
    const quint64 run = ++m_run;
    ScreenshotTool* tool = m_services.tool;
    QPointer<CaptureFlow> self(this);
    // The program waits on the user's selection: it runs on a thread of its own, off the GUI thread
    // and out of the render pool.
    QThread* worker = QThread::create([self, tool, request, kind, run] {
        // Blocks this worker until the screenshot program is done. The tool is held by a plain
        // pointer, so it must outlive the thread.
        const ScreenshotResult result = tool->take(request);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result, kind, run] {
                // Checked on the application's thread rather than in the worker, so the flow
                // cannot be destroyed between the check and the call.
                if (self && self->m_run == run) {
                    self->screenshotFinished(kind, result);
                }
            },
            Qt::QueuedConnection);
    });
    // Nothing else keeps the thread object, so it deletes itself once its work has ended.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void CaptureFlow::screenshotFinished(CaptureKind kind, const ScreenshotResult& result) {
    Q_EMIT screenshotReturned();
    after(waitAfterToolMs, [this, kind, result] {
        QImage picture;
        // Anything but a captured, non-null picture leaves `picture` null, and that alone makes
        // `finishCapture` treat the run as undelivered.
        if (result.status == ScreenshotResult::Status::captured && !result.picture.isNull()) {
            picture = trimTransparentEdges(result.picture);
        }
        finishCapture(kind, picture, result);
    });
}

void CaptureFlow::finishCapture(CaptureKind kind, const QImage& picture, const ScreenshotResult& result) {
    setCapturing(false);
    if (picture.isNull()) {
        if (m_desktop) {
            // The windows return before any message, since the alert is modal and would otherwise
            // hold them back until it is closed.
            m_desktop->restoreWindows(true);
        }
        switch (result.status) {
        // A captured status gets here only with an empty picture; it ends without a message, like
        // a cancel.
        case ScreenshotResult::Status::captured:
        case ScreenshotResult::Status::cancelled:
            break;
        case ScreenshotResult::Status::failed:
            m_services.toast->show({result.error, warningSymbol, std::nullopt});
            break;
        case ScreenshotResult::Status::unavailable:
            if (m_desktop) {
                m_desktop->alert(QStringLiteral("Couldn\u2019t start screen capture"), result.error);
            }
            break;
        case ScreenshotResult::Status::refused:
            if (m_desktop) {
                m_desktop->showPermissionCard();
            }
            break;
        }
        Q_EMIT captureFinished(false);
        return;
    }
    // A capture for the open canvas ignores the preferences. Otherwise the kind's own destination
    // wins: with clipboard set for areas and the editor set globally, an area goes to the
    // clipboard.
    const CaptureDestination destination = m_origin == CaptureOrigin::canvas
                                               ? CaptureDestination::editor
                                               : destinationOverride(kind).value_or(destinationPreference());
    deliverCapture(picture, destination);
    const std::optional<RecentCapture> recorded = m_services.recentCaptures().add(picture, m_services.now());
    if (destination == CaptureDestination::quickShare && m_quickShare) {
        // The action keeps its own copy of the record, so the button removes this very capture;
        // when recording gave nothing, it does nothing.
        m_quickShare->setDeleteCapture([self = QPointer(this), recorded] {
            if (self && recorded) {
                self->m_services.recentCaptures().remove(*recorded);
            }
        });
    }
    Q_EMIT captureFinished(true);
}

void CaptureFlow::deliverCapture(const QImage& picture, CaptureDestination destination) {
    CaptureDestination effective =
        m_origin == CaptureOrigin::canvas ? CaptureDestination::editor : destination;
    // `finishCapture` still sees the quick-share destination after this fallback, which is why it
    // checks the panel again before setting the delete action.
    if (effective == CaptureDestination::quickShare && !m_quickShare) {
        effective = CaptureDestination::editor;
    }
    // The clipboard destination copies even with the automatic copy switched off. The editor's
    // copy is made further down, after placing, so a delivery copies at most once.
    const bool copies =
        effective == CaptureDestination::clipboard || preferenceBoolOrDefault(autoCopyKey, true);
    if (copies && effective != CaptureDestination::editor) {
        copyImage(picture);
    }
    if (m_desktop) {
        m_desktop->restoreWindows(false);
    }
    switch (effective) {
    case CaptureDestination::editor: {
        const bool replaced = openImageInEditor(picture, m_origin);
        if (copies) {
            copyImage(picture);
        }
        // The undo hint is shown once in the flow's lifetime and takes the place of the copy
        // message. Later replacements show the copy message if a copy was made.
        if (replaced && !m_didExplainNewProject) {
            m_didExplainNewProject = true;
            m_services.toast->show({QStringLiteral("New canvas \u2014 Ctrl+Z brings the last one back"),
                                    QStringLiteral("rectangle.badge.plus"), std::nullopt});
        } else if (copies) {
            m_services.toast->show({QStringLiteral("Captured \u2014 copied to clipboard"),
                                    QStringLiteral("doc.on.clipboard.fill"), std::nullopt});
        }
        return;
    }
    case CaptureDestination::quickShare:
        m_quickShare->show(picture);
        return;
    case CaptureDestination::clipboard:
        return;
    case CaptureDestination::file:
        saveCaptureToFile(picture);
        return;
    }
}

void CaptureFlow::copyImage(const QImage& picture) {
    ClipboardContent content;
    content.image = picture;
    m_services.clipboard->write(content);
}

bool CaptureFlow::placeCapture(const QImage& picture, CaptureOrigin origin) {
    if (!m_document) {
        return false;
    }
    CanvasDocument& document = *m_document;
    // Taken before the canvas is cleared, so that clearing and placing can be folded into one undo
    // step below.
    const CanvasDocument::UndoMark mark = document.undoMark();
    // The canvas is cleared by this call itself, and only for a new project; the order of the
    // conditions keeps a capture for the open canvas from reaching it.
    const bool replaced = origin == CaptureOrigin::newProject && m_freshCanvas && m_freshCanvas();
    // Read after the clearing and before the placing: earlier the old elements would still count,
    // later the capture itself would.
    const bool alone = document.elements().isEmpty() && !document.fileURL();
    document.placeCapture(picture);
    document.select(std::nullopt, false);
    document.setTool(EditorTool::select);
    if (replaced) {
        document.coalesceUndo(mark, QStringLiteral("Capture on a New Canvas"));
    }
    if (alone) {
        Q_EMIT capturePlacedAlone();
    }
    return replaced;
}

bool CaptureFlow::openImageInEditor(const QImage& picture, CaptureOrigin origin) {
    if (m_desktop) {
        m_desktop->showEditorWindow();
    }
    return placeCapture(picture, origin);
}

std::optional<QString> CaptureFlow::saveCaptureToFile(const QImage& picture) {
    const ExportFormat format = exportFormatPreference();
    const std::optional<QByteArray> bytes = encodeExport(picture, format, jpegQualityPreference());
    // Encoding comes before the name is claimed, so a picture that cannot be encoded leaves no
    // file behind.
    if (!bytes) {
        m_services.toast->show(
            {QStringLiteral("Couldn\u2019t encode capture as ") + exportFormatTitle(format), warningSymbol,
             std::nullopt});
        return std::nullopt;
    }
    // The name is claimed before it is written, so nothing that stands there, a file or a link, is
    // ever replaced.
    const ClaimedFile claimed =
        claimNumberedFile(exportFolderPath(), exportFileNameForFormat(format, m_services.now()));
    QString path = claimed.path;
    QString error = claimed.error;
    if (claimed.ok()) {
        if (const std::optional<QString> failure = fillClaimedFile(path, *bytes)) {
            error = *failure;
            // Clearing the path turns a failed write into the failure toast below and an empty
            // return, so the caller never gets the name of a file that was not filled.
            path.clear();
        }
    }
    if (path.isEmpty()) {
        m_services.toast->show({QStringLiteral("Couldn\u2019t save: ") + error, warningSymbol, std::nullopt});
        return std::nullopt;
    }
    m_services.toast->showSaved(path);
    return path;
}
