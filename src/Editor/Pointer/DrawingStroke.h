#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QUuid>
#include <optional>

class CanvasDocument;

// One freehand stroke of the draw tool, in canvas points. It shows as a preview path while the
// button is down and becomes one drawing element, one undo step, at the release.
class DrawingStroke {
public:
    explicit DrawingStroke(CanvasDocument& document);

    void press(QPointF point);
    void drag(QPointF point);
    void release(QPointF point);
    // Ends the stroke without adding anything.
    void discard();

    bool isActive() const { return !m_points.isEmpty(); }
    const QList<QPointF>& points() const { return m_points; }
    const std::optional<QUuid>& hostID() const { return m_hostID; }
    // Ink colour and width read at the press.
    QColor color() const { return m_color; }
    double width() const { return m_width; }
    // The smoothed path the finished drawing will have; empty for a single point.
    QPainterPath previewPath() const;

private:
    void append(QPointF point);

    CanvasDocument& m_document;
    QList<QPointF> m_points;
    std::optional<QUuid> m_hostID;
    QColor m_color;
    double m_width = 0;
};
