#include "Platform/SessionEndSignals.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int sessionEndSignalNumbers[] = {SIGTERM, SIGHUP};

// The write end of the pipe the handler writes the signal's number into; only write(2) is safe there.
volatile std::sig_atomic_t sessionEndWakeDescriptor = -1;

extern "C" void noteSessionEnd(int signal) {
    const int saved = errno;
    const int descriptor = sessionEndWakeDescriptor;
    if (descriptor >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        (void)!::write(descriptor, &number, 1);
    }
    errno = saved;
}

} // namespace

SessionEndSignals::SessionEndSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    sessionEndWakeDescriptor = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndSignals::takePending);
    struct sigaction action = {};
    action.sa_handler = noteSessionEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i) {
        sigaction(sessionEndSignalNumbers[i], nullptr, &m_previous[i]);
        if (m_previous[i].sa_handler != SIG_IGN) {
            sigaction(sessionEndSignalNumbers[i], &action, nullptr);
        }
    }
}

SessionEndSignals::~SessionEndSignals() {
    if (m_pipe[0] < 0) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        sigaction(sessionEndSignalNumbers[i], &m_previous[i], nullptr);
    }
    sessionEndWakeDescriptor = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void SessionEndSignals::takePending() {
    unsigned char number = 0;
    int last = 0;
    while (::read(m_pipe[0], &number, 1) == 1) {
        last = number;
    }
    if (last != 0) {
        // What the person did just before the signal (letting go of a drawn arrow) is taken in
        // first, so the work kept holds it.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::sync();
        }
        Q_EMIT requested(last);
    }
}
