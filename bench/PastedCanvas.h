#pragma once

#include "Document/Element/CanvasElement.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QUuid>

// A screenshot and `count` - 1 annotations spread over it, in the order a paste leaves them.
inline QList<CanvasElement> pastedCanvas(int count) {
    using Type = CanvasElementKind::Type;
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(QColor(246, 246, 248));
    QList<CanvasElement> elements{
        CanvasElement(QUuid::createUuid(), CanvasElementKind::ofImage(picture), {960, 600}, {1600, 1000})};
    for (int i = 1; i < count; ++i) {
        const QPointF at(200 + (i * 37) % 1520, 140 + (i * 53) % 920);
        switch (i % 4) {
        case 0: {
            CanvasElement arrow(QUuid::createUuid(), CanvasElementKind::ofArrow({0, 0}, {1, 1}), at,
                                {60, 40});
            // Tied to the shape pasted before it, as arrows drawn onto shapes are.
            arrow.endAttachment = PointAttachment{elements.last().id, {0.5, 0}};
            elements.append(arrow);
            break;
        }
        case 1:
            elements.append(
                CanvasElement(QUuid::createUuid(), CanvasElementKind::of(Type::rectangle), at, {80, 50}));
            break;
        case 2:
            elements.append(
                CanvasElement(QUuid::createUuid(), CanvasElementKind::ofCounter(i), at, {54, 54}));
            break;
        default:
            elements.append(CanvasElement(
                QUuid::createUuid(), CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), at, {120, 20}));
            break;
        }
    }
    return elements;
}

// `count` rectangles spread over a 1920×1080 screenshot, as a person copies them to paste.
inline QList<CanvasElement> pastedRectangles(int count) {
    QList<CanvasElement> rectangles;
    rectangles.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QPointF at(120 + (i * 37) % 1680, 100 + (i * 53) % 880);
        rectangles.append(CanvasElement(
            QUuid::createUuid(), CanvasElementKind::of(CanvasElementKind::Type::rectangle), at, {80, 50}));
    }
    return rectangles;
}
