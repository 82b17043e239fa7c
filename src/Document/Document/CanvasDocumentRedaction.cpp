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
    for (const QUuid& id : blocks) {
        anchorElement(id, imageID);
    }
    setSelectedIDs(blocks);
}

QSet<QUuid> CanvasDocument::picturesUnderRedactions() const {
    QSet<QUuid> covered;
    for (qsizetype below = 0; below < m_elements.size(); ++below) {
        const CanvasElement& picture = m_elements[below];
        if (!picture.isKind(Type::image) || picture.isHidden) {
            continue;
        }
        const QPolygonF shown(picture.corners());
        for (qsizetype above = below + 1; above < m_elements.size(); ++above) {
            const CanvasElement& redaction = m_elements[above];
            if (redaction.isKind(Type::blur) && !redaction.isHidden &&
                shown.intersects(QPolygonF(redaction.corners()))) {
                covered.insert(picture.id);
                break;
            }
        }
    }
    return covered;
}
