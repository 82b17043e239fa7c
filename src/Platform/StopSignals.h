#pragma once

#include <csignal>

// While it lives, a request to stop the program (SIGINT from Ctrl-C, SIGTERM, SIGHUP when the
// terminal goes away) is only noted, so that the work in progress can end its child processes and
// remove its temporary files first; `stopNow()` then hands the signal to the action that was there
// before, which ends the program by it as it would have ended without us, unless the program
// handles it itself. A signal the program ignores stays ignored. One at a time, on the thread that
// waits on the children.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    int caught() const;
    // Hands the caught signal to the action from before; returns when none was caught or when the
    // program's own handler took it.
    void stopNow();

private:
    struct sigaction m_previous[3];
};
