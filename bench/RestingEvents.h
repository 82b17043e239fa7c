#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs the event loop for `milliseconds` or until `done`; whether it is done. The loop sleeps
// between events as the program's does: one that polled without rest would keep a core busy that
// the renderer's threads need, most of all on a loaded machine, and would count its own polling as
// the GUI thread's work. A tick every `tickMilliseconds` wakes it to look at the clock.
inline bool runEventsFor(int milliseconds, const std::function<bool()>& done, int tickMilliseconds = 1) {
    QTimer tick;
    tick.start(tickMilliseconds);
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done();
}
