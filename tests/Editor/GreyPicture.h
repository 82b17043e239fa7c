#pragma once

#include <QImage>

// A plain grey picture of the given size: a screenshot stand-in where only its frame matters.
inline QImage greyPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    return image;
}
