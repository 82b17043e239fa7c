#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>

// A person dragging with the left button from `start` into `into` (screen points) through xdotool,
// each step waiting for what the person would see before taking the next: press and set off
// upwards, until a drag is under way; carry the pointer into the target and keep it moving a
// little there, as a hand does, until `arrivedAt` says the target shows the drag under the pointer
// (a drag source sends no new position while it waits for the target's answer to the last one);
// then let go. No step waits for a time, so a busy machine only makes the drag slower.
//
// It runs on a timer of this thread, so it also plays a drag that this process serves itself from
// inside its drag loop. The drag must be the first on the display (see `dragIsUnderWay`).
class PersonDrag : public QObject {
public:
    PersonDrag(QPoint start, QPoint into, std::function<bool(QPoint)> arrivedAt);

    void begin();
    bool isDone() const { return m_step == stepCount; }
    // The state the drag waits for now, for a failure message.
    QString waitingFor() const;

private:
    void advance();

    static constexpr int stepCount = 2;
    QPoint m_start;
    QPoint m_into;
    std::function<bool(QPoint)> m_arrivedAt;
    QPoint m_at;
    int m_step = -1;
    int m_ticks = 0;
    QTimer m_poll;
};
