#pragma once

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QUrl>
#include <QWidget>
#include <optional>

// A window of another program, as far as a drag is concerned: it takes files and keeps their URLs.
class DropTarget : public QWidget {
public:
    DropTarget() {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("drop target"));
    }
    QList<QUrl> dropped;

    // Whether a drag of files hovers over the target at that screen point (to a pixel), accepted.
    bool showsDragAt(QPoint global) const {
        return m_hoveredAt && (*m_hoveredAt - mapFromGlobal(global)).manhattanLength() <= 2;
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        event->acceptProposedAction();
        m_hoveredAt = event->position().toPoint();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { m_hoveredAt.reset(); }
    void dropEvent(QDropEvent* event) override {
        dropped = event->mimeData()->urls();
        event->acceptProposedAction();
    }

private:
    std::optional<QPoint> m_hoveredAt;
};
