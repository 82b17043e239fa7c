#include "Platform/StopSignals.h"

namespace {

constexpr int handled[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void noteStop(int signal) {
    caughtSignal = signal;
}

} // namespace

StopSignals::StopSignals() {
    caughtSignal = 0;
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        sigaction(handled[i], nullptr, &m_previous[i]);
        // A signal the program was told to ignore (nohup) stays ignored.
        if (m_previous[i].sa_handler != SIG_IGN) {
            sigaction(handled[i], &action, nullptr);
        }
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i) {
        sigaction(handled[i], &m_previous[i], nullptr);
    }
}

int StopSignals::caught() const {
    return caughtSignal;
}

void StopSignals::stopNow() {
    const int signal = caughtSignal;
    if (signal == 0) {
        return;
    }
    // What was there before us takes the signal: the usual action ends the program, and a handler
    // of the program's own (the editor keeping its work before it ends) runs as it would have.
    for (int i = 0; i < 3; ++i) {
        if (handled[i] == signal) {
            sigaction(signal, &m_previous[i], nullptr);
        }
    }
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
}
