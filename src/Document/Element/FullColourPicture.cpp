#include "Document/Element/FullColourPicture.h"

#include "Chromafold/ParallelRows.h"

#include <QColorSpace>
#include <algorithm>
#include <cstring>

namespace {

// Rows a band of a large picture converts at a time; smaller pictures convert in one go.
constexpr int rowsPerBand = 64;

// What Qt's conversion carries over besides the pixels.
void takeMetadata(QImage& converted, const QImage& picture) {
    converted.setDotsPerMeterX(picture.dotsPerMeterX());
    converted.setDotsPerMeterY(picture.dotsPerMeterY());
    converted.setDevicePixelRatio(picture.devicePixelRatio());
    converted.setOffset(picture.offset());
    for (const QString& key : picture.textKeys()) {
        converted.setText(key, picture.text(key));
    }
    converted.setColorSpace(picture.colorSpace());
}

} // namespace

QImage fullColourPicture(const QImage& picture) {
    if (picture.isNull() || picture.depth() >= 32) {
        return picture;
    }
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (picture.height() < 4 * rowsPerBand) {
        return picture.convertToFormat(format);
    }
    // A screenshot read from a palette file is converted in bands on all cores (one core took
    // longer over it than over reading the file). Each band goes through Qt's own conversion, so
    // the pixels are the ones a whole conversion gives.
    QImage converted(picture.size(), format);
    if (converted.isNull()) {
        return {};
    }
    const QList<QRgb> palette = picture.colorTable();
    const std::size_t rowBytes = std::size_t(picture.width()) * 4;
    parallelRows((picture.height() + rowsPerBand - 1) / rowsPerBand,
                 [&](std::int64_t firstBand, std::int64_t endBand) {
                     for (std::int64_t band = firstBand; band < endBand; ++band) {
                         const int top = int(band) * rowsPerBand;
                         const int rows = std::min(rowsPerBand, picture.height() - top);
                         QImage slice(picture.constScanLine(top), picture.width(), rows,
                                      picture.bytesPerLine(), picture.format());
                         if (!palette.isEmpty()) {
                             slice.setColorTable(palette);
                         }
                         const QImage part = slice.convertToFormat(format);
                         for (int y = 0; y < rows; ++y) {
                             std::memcpy(converted.scanLine(top + y), part.constScanLine(y), rowBytes);
                         }
                     }
                 });
    takeMetadata(converted, picture);
    return converted;
}
