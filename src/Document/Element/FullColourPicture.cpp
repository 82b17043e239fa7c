#include "Document/Element/FullColourPicture.h"

QImage fullColourPicture(const QImage& picture) {
    if (picture.isNull() || picture.depth() >= 32) {
        return picture;
    }
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}
