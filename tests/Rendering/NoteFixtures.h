#pragma once

#include "Document/Element/CanvasElement.h"
#include "Document/Element/TextMetrics.h"

#include <QImage>
#include <QPainter>
#include <QUuid>

// Text notes as the document makes them: measured with the note fonts, centred on `position`.
inline CanvasElement measuredNote(const QString& text, TextFontStyle style, const QColor& color,
                                  double fontSize, QPointF position = {}, bool plate = false) {
    TextTraits traits;
    CanvasElement note(QUuid::createUuid(), CanvasElementKind::ofText(text), position,
                       textBoxSize(text, fontSize, style, traits, std::nullopt));
    note.textStyle = style;
    note.textTraits = traits;
    note.fontSize = fontSize;
    note.color = color;
    note.textHasBackdrop = plate;
    return note;
}

// A transparent picture of `size` points at `scale` pixels a point.
inline QImage blankPicture(QSize size, double scale = 1) {
    QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    return picture;
}

// Places the painter in the element's own box (origin at its unrotated top-left), as the canvas
// painter does before it draws an element's content.
inline void enterElementBox(QPainter& painter, const CanvasElement& element) {
    painter.translate(element.position);
    painter.rotate(element.rotation * 180 / 3.14159265358979323846);
    painter.translate(-element.size.width() / 2, -element.size.height() / 2);
}
