/*
 * Covers regions of an image with black blur elements in block mode, and reports which pictures
 * have redactions stacked over them. A later place in the element list means higher in the stack,
 * so a redaction counts for a picture only when it comes after it. applyAutoRedaction turns unit
 * rectangles of the image into canvas positions, and redactionsOver goes the other way, from
 * canvas corners to unit points.
 */
#include "Document/Document/CanvasDocument.h"

#include <QPolygonF>
#include <cmath>

using Type = CanvasElementKind::Type;

bool CanvasDocument::canRecognizeSelectedImage() const {
    const std::optional<CanvasElement> selected = selectedElement();
    return selected && selected->isKind(Type::image) && !isRecognizingText();
}

void CanvasDocument::applyAutoRedaction(const QList<QRectF>& rects, const QUuid& imageID) {
    const std::optional<CanvasElement> image = element(imageID);
    // With no rectangles there is nothing to cover, and returning here avoids an empty undo step.
    if (!image || !image->isKind(Type::image) || rects.isEmpty()) {
        return;
    }
    const ChangeBatch batch(*this);
    recordUndo(QStringLiteral("Auto-redact"));
    const double w = image->size.width();
    const double h = image->size.height();
    const double turn = image->rotation;
    QList<CanvasElement> elements = m_elements;
    QSet<QUuid> blocks;
    for (const QRectF& r : rects) {
        // The centre is measured from the middle of the image and then turned with it. At a width
        // of 400, a unit x of 0.75 gives 100 points to the right; on an image turned by 90 degrees
        // that lands 100 points below the middle.
        const double lx = r.center().x() * w - w / 2;
        const double ly = r.center().y() * h - h / 2;
        const QPointF position(image->position.x() + lx * std::cos(turn) - ly * std::sin(turn),
                               image->position.y() + lx * std::sin(turn) + ly * std::cos(turn));
        // Three points beyond the text left and right, two above and below.
        const QSizeF size(r.width() * w + 6, r.height() * h + 4);
        CanvasElement block(QUuid::createUuid(), CanvasElementKind::of(Type::blur), position, size);
        block.rotation = turn;
        block.color = QColor(Qt::black);
        block.cornerRadius = 2;
        block.shadow = 0;
        block.redaction = RedactionMode::block;
        elements.append(block);
        blocks.insert(block.id);
    }
    setElements(elements);
    // Anchoring works by id, so the blocks must be in the document before this loop runs.
    for (const QUuid& id : blocks) {
        anchorElement(id, imageID);
    }
    setSelectedIDs(blocks);
}

namespace {

// The elements above `below` that draw as redactions.
QList<CanvasElement> shownRedactionsAbove(const QList<CanvasElement>& elements, qsizetype below) {
    QList<CanvasElement> redactions;
    for (qsizetype above = below + 1; above < elements.size(); ++above) {
        const CanvasElement& element = elements[above];
        if (element.isKind(Type::blur) && !element.isHidden) {
            redactions.append(element);
        }
    }
    return redactions;
}

} // namespace

QSet<QUuid> CanvasDocument::picturesUnderRedactions() const {
    QSet<QUuid> covered;
    for (qsizetype below = 0; below < m_elements.size(); ++below) {
        const CanvasElement& picture = m_elements[below];
        if (!picture.isKind(Type::image) || picture.isHidden) {
            continue;
        }
        const QPolygonF shown(picture.corners());
        for (const CanvasElement& redaction : shownRedactionsAbove(m_elements, below)) {
            // The corner polygons are compared and not their bounding boxes, so a turned redaction
            // that only has its box over the picture does not count. One hit settles the picture.
            if (shown.intersects(QPolygonF(redaction.corners()))) {
                covered.insert(picture.id);
                break;
            }
        }
    }
    return covered;
}

// Returns the outline of each visible redaction above the image in the image's unit coordinates.
// Overlap is not tested, so outlines may lie partly or wholly outside 0 to 1. An unknown id, an
// element that is not an image or an image of empty size gives an empty list.
QList<QPolygonF> CanvasDocument::redactionsOver(const QUuid& imageID) const {
    QList<QPolygonF> covers;
    for (qsizetype index = 0; index < m_elements.size(); ++index) {
        const CanvasElement& picture = m_elements[index];
        if (picture.id != imageID) {
            continue;
        }
        if (!picture.isKind(Type::image) || picture.size.isEmpty()) {
            return covers;
        }
        for (const CanvasElement& redaction : shownRedactionsAbove(m_elements, index)) {
            QPolygonF cover;
            for (const QPointF& corner : redaction.corners()) {
                cover.append(picture.unitPoint(picture.localPoint(corner)));
            }
            covers.append(cover);
        }
        return covers;
    }
    return covers;
}
