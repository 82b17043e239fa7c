/*
 * Backs the timer interface with a `QTimer` and hands such timers out through a factory.
 */
#include "Platform/ViewTimer.h"

#include <QTimer>

namespace {

class QtViewTimer final : public ViewTimer {
public:
    explicit QtViewTimer(bool repeating) {
        m_timer.setSingleShot(!repeating);
        m_timer.setTimerType(Qt::PreciseTimer);
        // `timeout` is looked up at each firing, so it may be set or replaced after construction;
        // while it is empty, a firing does nothing.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (timeout) {
                timeout();
            }
        });
    }
    void start(int milliseconds) override { m_timer.start(milliseconds); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

ViewTimerFactory qtViewTimers() {
    return
        [](bool repeating) -> std::unique_ptr<ViewTimer> { return std::make_unique<QtViewTimer>(repeating); };
}
