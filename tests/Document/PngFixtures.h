#pragma once

#include "Document/File/PictureCodec.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// PNG bytes of a small picture whose header claims `claimed` pixels, with a correct checksum, so a
// decoder believes the header and only a size check stops it.
inline QByteArray pngClaimingSize(QSize claimed) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray png = encodePng(image);
    const int ihdr = png.indexOf("IHDR");
    const auto bigEndian = [](quint32 value) {
        const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                               static_cast<char>(value >> 8), static_cast<char>(value)};
        return QByteArray(bytes, 4);
    };
    png.replace(ihdr + 4, 4, bigEndian(static_cast<quint32>(claimed.width())));
    png.replace(ihdr + 8, 4, bigEndian(static_cast<quint32>(claimed.height())));
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : png.mid(ihdr, 4 + 13)) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    png.replace(ihdr + 17, 4, bigEndian(~crc));
    return png;
}

// PNG bytes of a 400 x 300 picture of varied pixels, cut short after `kept` of its bytes: its
// header reads, its pixels do not.
inline QByteArray pngCutShort(double kept = 0.6) {
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    const QByteArray whole = encodePng(image);
    return whole.left(qsizetype(whole.size() * kept));
}
