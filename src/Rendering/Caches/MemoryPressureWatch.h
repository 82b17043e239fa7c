#pragma once

#include "Rendering/Caches/IdleMemoryRelease.h"
#include "Rendering/Caches/MemoryPressure.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CanvasDocument;

// Gives memory back by emptying every render cache in one fixed order: when the kernel reports the
// machine short of memory (polled from its pressure and available-memory figures), and 2 seconds
// after the program stops being the active one or the editor window closes. A warning, or an idle
// moment with a non-empty canvas, keeps the render of the open canvas's preset background; a
// critical shortage, or an idle moment with an empty canvas, empties everything. Main thread only.
//
// Work on the document (edits, pastes, a resize, a background slider) also leaves memory behind:
// render buffers for a size no longer shown, pictures of looks passed by, the allocator's free
// tops. IdleMemoryRelease::delayMilliseconds after the last of it, and never while a slider is
// held or work is under way in steps, the watch keeps what the next renders of the open canvas need
// and gives the rest back.
class MemoryPressureWatch : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds idleDelay{2000};
    static constexpr std::chrono::milliseconds pollInterval{5000};

    // The process-wide watch, made on first use (on the main thread, after the application object).
    static MemoryPressureWatch& shared();

    // Watches for `document` from now on. The first call also starts the pressure poll and follows
    // the application's activity, and makes the release after work on `timers` (tests step them);
    // later calls only point the watch at another document.
    void start(CanvasDocument* document, const ViewTimerFactory& timers = qtViewTimers());
    // Purges 2 seconds from now unless the application becomes active first; a second call restarts
    // the wait.
    void scheduleIdleCleanup();
    bool isIdleCleanupPending() const { return m_idleCleanup.isActive(); }
    // What the idle wait ends in: nothing while the application is active with a non-empty canvas,
    // else a purge (total when there is no document or its canvas is empty).
    void runIdleCleanup();
    // Empties the caches; a purge that is not total keeps the open canvas's preset render at the
    // size the canvas painter asks the cache for on screen.
    void purge(bool total);
    // What the wait after work ends in: the render buffers gone, the preset renders pared down to
    // the open canvas's background at its size on screen, the kept shadows and shrunk pictures to
    // those painted since the last change, the OpenGL driver's code pages and the allocator's free
    // memory handed back.
    void releaseAfterWork();
    bool isReleaseAfterWorkPending() const { return m_afterWork && m_afterWork->isPending(); }
    // A background picture finished rendering and arrived, leaving its render buffers behind: the
    // release after work runs at once (never while a slider is held or work is under way). Nothing
    // before start().
    void pictureArrived();

    // While one lives, work on the document goes on in steps on the event loop (a thousand pictures
    // placed a slice at a time): like a held slider, it puts the release after work off until it
    // ends. Releasing between the steps would cost the window a long turn each time and hand back
    // what the next steps take again. Main thread only.
    class WorkUnderWay {
    public:
        WorkUnderWay();
        ~WorkUnderWay();
        WorkUnderWay(const WorkUnderWay&) = delete;
        WorkUnderWay& operator=(const WorkUnderWay&) = delete;
    };

    // Device pixels per canvas point at which the editor shows the canvas (its zoom times the
    // screen's pixel ratio); until the editor says, the main screen's pixel ratio.
    void setScreenPixelScale(double scale);
    double screenPixelScale() const;

    CanvasDocument* document() const;
    bool isStarted() const { return m_started; }

    // Reads the pressure once and purges when it has risen to a warning (partial) or a critical
    // shortage (total) since the last reading. The poll calls it; tests call it with their reader.
    void checkPressure();
    void setPressureReader(std::function<MemoryPressureLevel()> reader);

private:
    explicit MemoryPressureWatch(QObject* parent = nullptr);

    void followWork(CanvasDocument* document);
    // `repeats`: an edit of the elements (IdleMemoryRelease::noteWork).
    void noteWork(bool repeats = false);
    // The open canvas's background size in device pixels on screen; empty without a preset.
    QSize backgroundPixelSize() const;

    QPointer<CanvasDocument> m_document;
    std::unique_ptr<IdleMemoryRelease> m_afterWork;
    std::vector<QMetaObject::Connection> m_workConnections;
    quint64 m_shadowsMark = 0;
    quint64 m_groupContentMark = 0;
    quint64 m_shrunkMark = 0;
    bool m_started = false;
    int m_worksUnderWay = 0;
    QTimer m_poll;
    QTimer m_idleCleanup;
    MemoryPressureLevel m_lastLevel = MemoryPressureLevel::normal;
    std::function<MemoryPressureLevel()> m_readPressure;
    std::optional<double> m_screenPixelScale;
};
