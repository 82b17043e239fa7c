#include "Document/Element/FullColourPicture.h"

#include "Chromafold/HugePages.h"
#include "Chromafold/ParallelRows.h"

#include <QColorSpace>
#include <algorithm>
#include <array>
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

// The colour Qt's own conversion to `format` gives each of the 256 indices of a palette picture:
// a row holding every index once goes through it, with the picture's palette (missing, short or
// translucent as it may be).
std::array<QRgb, 256> convertedPalette(const QImage& picture, QImage::Format format) {
    QImage everyIndex(256, 1, QImage::Format_Indexed8);
    everyIndex.setColorTable(picture.colorTable());
    for (int index = 0; index < 256; ++index) {
        everyIndex.scanLine(0)[index] = uchar(index);
    }
    const QImage converted = everyIndex.convertToFormat(format);
    std::array<QRgb, 256> colours{};
    std::memcpy(colours.data(), converted.constScanLine(0), sizeof(colours));
    return colours;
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
    // A large picture is converted on all cores: one core took longer over a screenshot than
    // reading its file did.
    QImage converted(picture.size(), format);
    if (converted.isNull()) {
        return {};
    }
    adviseHugePages(converted);
    if (picture.format() == QImage::Format_Indexed8) {
        // A palette picture, the usual low-depth screenshot, is one lookup a pixel, written
        // straight into place.
        const std::array<QRgb, 256> colours = convertedPalette(picture, format);
        uchar* const bits = converted.bits();
        const qsizetype stride = converted.bytesPerLine();
        parallelRows(picture.height(), [&](std::int64_t first, std::int64_t end) {
            for (std::int64_t y = first; y < end; ++y) {
                const uchar* indices = picture.constScanLine(int(y));
                auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
                for (int x = 0; x < picture.width(); ++x) {
                    line[x] = colours[indices[x]];
                }
            }
        });
        takeMetadata(converted, picture);
        return converted;
    }
    // Other formats go in bands, each through Qt's own conversion, so that the pixels are the ones
    // a whole conversion gives.
    const QList<QRgb> palette = picture.colorTable();
    const std::size_t rowBytes = std::size_t(picture.width()) * 4;
    uchar* const bits = converted.bits();
    const qsizetype stride = converted.bytesPerLine();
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
                             std::memcpy(bits + (top + y) * stride, part.constScanLine(y), rowBytes);
                         }
                     }
                 });
    takeMetadata(converted, picture);
    return converted;
}
