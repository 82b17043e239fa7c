#pragma once

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QStringList>
#include <QUrl>
#include <QWidget>

// A window of another program, as far as a drag is concerned: it takes files and keeps their URLs.
class DropTarget : public QWidget {
public:
    DropTarget() {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("drop target"));
    }
    QList<QUrl> dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        dropped = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

// xdotool's arguments for a person's drag: press at `start`, set off 20 pixels upwards, carry the
// pointer to `into` and let go there, with pauses a drag needs between the steps.
inline QStringList personDragArguments(QPoint start, QPoint into) {
    const auto at = [](QPoint point) {
        return QStringList{QString::number(point.x()), QString::number(point.y())};
    };
    return QStringList{"mousemove"} + at(start) +
           QStringList{"sleep", "0.3", "mousedown", "1", "sleep", "0.2", "mousemove"} +
           at(start - QPoint(0, 20)) + QStringList{"sleep", "0.3", "mousemove"} + at(into + QPoint(0, 10)) +
           QStringList{"sleep", "0.3", "mousemove"} + at(into) + QStringList{"sleep", "0.3", "mouseup", "1"};
}
