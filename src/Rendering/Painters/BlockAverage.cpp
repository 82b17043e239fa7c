/*
 * Shrinks an image to one averaged pixel per block in two passes: the first adds up the channels
 * of the valid pixels for each block, the second divides by the number of pixels counted. A null
 * image or a block size below 1 gives a null result, while an empty valid area gives a fully
 * transparent one.
 */
#include "Rendering/Painters/BlockAverage.h"

#include <algorithm>
#include <vector>

QImage averageBlocks(const QImage& samples, int blockPixels, const QRect& valid) {
    if (samples.isNull() || blockPixels < 1)
        return {};
    const QImage source = samples.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rounds up so that a partial block at the edge gets its own pixel: width 10 with blocks of 4
    // gives (10 + 3) / 4 = 3 columns.
    const int columns = (source.width() + blockPixels - 1) / blockPixels;
    const int rows = (source.height() + blockPixels - 1) / blockPixels;
    QImage blocks(columns, rows, QImage::Format_ARGB32_Premultiplied);
    blocks.fill(Qt::transparent);
    const QRect inside = valid.intersected(source.rect());
    if (inside.isEmpty())
        return blocks;

    struct Sum {
        quint64 a = 0, r = 0, g = 0, b = 0, count = 0;
    };
    std::vector<Sum> sums(size_t(columns) * size_t(rows));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // Blocks are counted from the image's corner, not from that of `valid`, so moving the
        // valid area does not shift the grid.
        Sum* row = sums.data() + size_t(y / blockPixels) * size_t(columns);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = line[x];
            Sum& sum = row[x / blockPixels];
            sum.a += qAlpha(pixel);
            sum.r += qRed(pixel);
            sum.g += qGreen(pixel);
            sum.b += qBlue(pixel);
            ++sum.count;
        }
    }
    for (int y = 0; y < rows; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(blocks.scanLine(y));
        for (int x = 0; x < columns; ++x) {
            const Sum& sum = sums[size_t(y) * size_t(columns) + size_t(x)];
            if (sum.count == 0)
                continue;
            // Adding half the count rounds to nearest: a total of 5 over 2 pixels gives (5 + 1) /
            // 2 = 3. Since all channels round alike, no colour mean can exceed the alpha mean, as
            // premultiplied pixels require.
            const auto mean = [&](quint64 total) { return int((total + sum.count / 2) / sum.count); };
            line[x] = qRgba(mean(sum.r), mean(sum.g), mean(sum.b), mean(sum.a));
        }
    }
    return blocks;
}
