#pragma once

#include "ProcessStatus.h"

#include <QApplication>
#include <QThread>
#include <algorithm>

// The application object, noting the GUI thread's CPU time for each event it handles from its event
// loop: the longest is how long the window stays unanswered on a quiet machine, however a busy one
// stretches it.
class EventCpuApplication : public QApplication {
public:
    using QApplication::QApplication;

    double longestEventCpuMilliseconds() const { return m_longest; }
    void reset() { m_longest = 0; }

    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth > 0 || QThread::currentThread() != thread()) {
            return QApplication::notify(receiver, event);
        }
        ++m_depth;
        const double start = threadCpuMilliseconds();
        const bool handled = QApplication::notify(receiver, event);
        m_longest = std::max(m_longest, threadCpuMilliseconds() - start);
        --m_depth;
        return handled;
    }

private:
    int m_depth = 0;
    double m_longest = 0;
};
