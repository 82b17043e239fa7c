/*
 * Plays a left-button drag as a small state machine. begin() presses the button and sets off at
 * once; a 20 ms timer then runs advance(), which moves on only when dragIsUnderWay() or the
 * caller's arrivedAt says so. m_step goes from -1 through 0 and 1 to stepCount, where the timer
 * stops, so this thread's event loop must be running.
 */
#include "support/PersonDrag.h"

#include "support/GrabProbe.h"
#include "support/ProgramUnderTest.h"

namespace {

void moveTo(QPoint point) {
    runXTool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

} // namespace

PersonDrag::PersonDrag(QPoint start, QPoint into, std::function<bool(QPoint)> arrivedAt)
    : m_start(start), m_into(into), m_arrivedAt(std::move(arrivedAt)) {
    m_poll.setInterval(20);
    connect(&m_poll, &QTimer::timeout, this, &PersonDrag::advance);
}

void PersonDrag::begin() {
    moveTo(m_start);
    runXTool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    // Past the drag distance in two moves, as a hand sets off.
    moveTo(m_start - QPoint(0, 6));
    moveTo(m_start - QPoint(0, 20));
    m_step = 0;
    m_poll.start();
}

void PersonDrag::advance() {
    switch (m_step) {
    case 0:
        if (dragIsUnderWay()) {
            moveTo(m_into + QPoint(0, 10));
            m_at = m_into;
            moveTo(m_at);
            m_step = 1;
        }
        break;
    // Every fifth tick without arrival, about 100 ms, the pointer swaps between m_into and the
    // point 4 pixels below it. m_at holds the last point sent, so arrivedAt is asked about where
    // the pointer was put.
    case 1:
        // Not there yet: the hand moves on between two points a few pixels apart.
        if (!m_arrivedAt(m_at) && ++m_ticks % 5 == 0) {
            m_at = m_at == m_into ? m_into + QPoint(0, 4) : m_into;
            moveTo(m_at);
        }
        if (m_arrivedAt(m_at)) {
            runXTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
            m_step = stepCount;
            m_poll.stop();
        }
        break;
    default:
        break;
    }
}

QString PersonDrag::waitingFor() const {
    switch (m_step) {
    case -1:
        return QStringLiteral("the drag to begin");
    case 0:
        return QStringLiteral("a drag under way after the press and the move off");
    case 1:
        return QStringLiteral("the target to show the drag under the pointer");
    default:
        return QStringLiteral("nothing (the button was let go)");
    }
}
