#pragma once

#include "Rendering/Caches/MemoryPressure.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

class CanvasDocument;

// Gives memory back by emptying every render cache in one fixed order: when the kernel reports the
// machine short of memory (polled from its pressure and available-memory figures), and 2 seconds
// after the program stops being the active one or the editor window closes. A warning, or an idle
// moment with a non-empty canvas, keeps the render of the open canvas's preset background; a
// critical shortage, or an idle moment with an empty canvas, empties everything. Main thread only.
class MemoryPressureWatch : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds idleDelay{2000};
    static constexpr std::chrono::milliseconds pollInterval{5000};

    // The process-wide watch, made on first use (on the main thread, after the application object).
    static MemoryPressureWatch& shared();

    // Watches for `document` from now on. The first call also starts the pressure poll and follows
    // the application's activity; later calls only point the watch at another document.
    void start(CanvasDocument* document);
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

    QPointer<CanvasDocument> m_document;
    bool m_started = false;
    QTimer m_poll;
    QTimer m_idleCleanup;
    MemoryPressureLevel m_lastLevel = MemoryPressureLevel::normal;
    std::function<MemoryPressureLevel()> m_readPressure;
    std::optional<double> m_screenPixelScale;
};
