#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>

// A person dragging with the left button from `start` into `into` (screen points) through xdotool,
// each step waiting for what the person would see before taking the next: press and set off
// upwards, until a drag is under way; carry the pointer into the target, until `arrived` says the
// target shows the drag under the pointer; then let go. No step waits for a time, so a busy machine
// only makes the drag slower.
//
// It runs on a timer of this thread, so it also plays a drag that this process serves itself from
// inside its drag loop. The drag must be the first on the display (see `dragIsUnderWay`).
class PersonDrag : public QObject {
public:
    PersonDrag(QPoint start, QPoint into, std::function<bool()> arrived);

    void begin();
    bool isDone() const { return m_step == stepCount; }
    // The state the drag waits for now, for a failure message.
    QString waitingFor() const;

private:
    void advance();

    static constexpr int stepCount = 2;
    QPoint m_start;
    QPoint m_into;
    std::function<bool()> m_arrived;
    int m_step = -1;
    QTimer m_poll;
};
