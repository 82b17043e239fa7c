#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

// The rectangle a picture of `content` proportions takes to cover `frame` with its proportions
// kept (aspect fill), centred: it overhangs the frame equally on two opposite sides.
QRectF aspectFillRect(QSizeF content, const QRectF& frame);

// Draws the picture stretched smoothly over aspectFillRect; does not clip.
void drawPictureFilling(QPainter& painter, const QImage& picture, const QRectF& frame);
