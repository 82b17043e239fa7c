#pragma once

#include <csignal>

// While it lives, a request to stop the program (SIGINT from Ctrl-C, SIGTERM, SIGHUP when the
// terminal goes away) is only noted, so that the work in progress can end its child processes and
// remove its temporary files first; `stopNow()` then ends the program by that signal, as it would
// have ended without us. A signal the program ignores stays ignored. One at a time, on the thread
// that waits on the children.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    int caught() const;
    // Ends the program by the caught signal with its usual action; returns when none was caught.
    void stopNow();

private:
    struct sigaction m_previous[3];
};
