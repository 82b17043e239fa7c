/*
 * Collects the points of one freehand stroke and hands them to the document as a single drawing at
 * the release. A non-empty point list is what marks the stroke as active, so drag and release do
 * nothing until a press has stored its first point.
 */
#include "Editor/Pointer/DrawingStroke.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/HighlightShape.h"

DrawingStroke::DrawingStroke(CanvasDocument& document) : m_document(document) {}

void DrawingStroke::press(QPointF point) {
    if (m_document.tool() != EditorTool::draw)
        return;
    if (m_document.editingTextID()) {
        // The press only ends the editing in place.
        m_document.setEditingTextID(std::nullopt);
        return;
    }
    const std::optional<CanvasElement> host = m_document.topImage(point, 0);
    m_hostID = host ? std::optional<QUuid>(host->id) : std::nullopt;
    m_points = {point};
    m_color = m_document.annotationColor();
    m_width = m_document.lineWidth();
}

void DrawingStroke::drag(QPointF point) {
    if (isActive())
        append(point);
}

void DrawingStroke::release(QPointF point) {
    if (!isActive())
        return;
    append(point);
    // A click without movement leaves one point, because append drops repeats, and adds nothing;
    // neither does a stroke whose tool was switched before the release.
    if (m_points.size() >= 2 && m_document.tool() == EditorTool::draw)
        m_document.addDrawing(m_points, m_hostID);
    discard();
}

void DrawingStroke::discard() {
    m_points.clear();
    m_hostID.reset();
}

// Reads the last point, so the list must not be empty; both callers check isActive first.
void DrawingStroke::append(QPointF point) {
    if (m_points.last() != point)
        m_points.append(point);
}

QPainterPath DrawingStroke::previewPath() const {
    if (m_points.size() < 2)
        return {};
    return highlightShapePath(m_points, QRectF(0, 0, 1, 1));
}
