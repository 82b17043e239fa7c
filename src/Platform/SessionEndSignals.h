#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

// While it lives, SIGTERM and SIGHUP (the session ending, systemd stopping the user's services, the
// terminal going away) no longer end the program at once: `requested` comes on the GUI thread's
// event loop, once it has taken in the window system's events that reached the program by then,
// so the program can keep its work before it ends. A signal the program was told to ignore
// (nohup) stays ignored. One at a time.
class SessionEndSignals : public QObject {
    Q_OBJECT

public:
    explicit SessionEndSignals(QObject* parent = nullptr);
    ~SessionEndSignals() override;

Q_SIGNALS:
    void requested(int signal);

private:
    void takePending();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[2];
};
