/*
 * Cuts a picture into square tiles and enlarges them in parallel, straight into one result
 * picture. `upscale` runs the checks in order, converts the source to straight-alpha ARGB and
 * hands out the tiles; `enlargeTile` turns a tile and its margin into float pictures, enlarges
 * colour and alpha apart, and writes back the tile's own part alone. Tiles share the source for
 * reading and write to separate pixels of the result, so the pixels need no lock.
 */
#include "Analysis/Image/ImageUpscaler.h"

#include "Analysis/Image/SharpEnlargement.h"
#include "Chromafold/ParallelRows.h"

#include <QColorSpace>
#include <atomic>

namespace ImageUpscaler {

namespace {

// Source pixels a side of one tile's own part; tiles are enlarged in parallel, each with
// `sharpEnlargementReach` pixels of margin, so that the result does not show the seams.
constexpr int tileSide = 128;

// The bicubic steps can overshoot 0 to 1, so the value is clamped before the cast. Adding 0.5 then
// makes truncation round to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, still 255.
int toByte(float value) {
    return int(std::clamp(value * 255.0f, 0.0f, 255.0f) + 0.5f);
}

// Enlarges the source pixels `part` (with margin around it where the picture has them) into
// `result`.
void enlargeTile(const QImage& source, const QRect& part, QImage& result) {
    // In a picture 300 pixels wide, the tile at 128 to 255 reads 112 to 271; at the picture's
    // border the margin is cut off instead, and edge pixels repeat there.
    const QRect region = part.adjusted(-sharpEnlargementReach, -sharpEnlargementReach, sharpEnlargementReach,
                                       sharpEnlargementReach)
                             .intersected(source.rect());
    FloatPicture colour(region.width(), region.height(), 3);
    FloatPicture alpha(region.width(), region.height(), 1);
    for (int y = 0; y < region.height(); ++y) {
        const auto* in =
            reinterpret_cast<const QRgb*>(source.constScanLine(region.top() + y)) + region.left();
        float* rgb = colour.row(y);
        float* a = alpha.row(y);
        for (int x = 0; x < region.width(); ++x) {
            rgb[3 * x] = float(qRed(in[x])) / 255;
            rgb[3 * x + 1] = float(qGreen(in[x])) / 255;
            rgb[3 * x + 2] = float(qBlue(in[x])) / 255;
            a[x] = float(qAlpha(in[x])) / 255;
        }
    }
    const FloatPicture enlarged = sharpEnlargement(colour, factor);
    const FloatPicture enlargedAlpha =
        resampled(alpha, alpha.width * factor, alpha.height * factor, ResamplingFilter::bicubic);
    // Skips the enlarged margin: 16 source pixels of it are 64 here, but 0 for a tile on the left
    // or top border.
    const int left = (part.left() - region.left()) * factor;
    const int top = (part.top() - region.top()) * factor;
    for (int y = 0; y < part.height() * factor; ++y) {
        const float* rgb = enlarged.row(top + y) + std::size_t(left) * 3;
        const float* a = enlargedAlpha.row(top + y) + left;
        // `scanLine` copies a picture that shares its data, so `result` must have no second owner
        // while tiles write to it.
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(part.top() * factor + y)) + part.left() * factor;
        for (int x = 0; x < part.width() * factor; ++x) {
            out[x] = qRgba(toByte(rgb[3 * x]), toByte(rgb[3 * x + 1]), toByte(rgb[3 * x + 2]), toByte(a[x]));
        }
    }
}

} // namespace

QString title(Scale scale) {
    return QStringLiteral("Upscale %1\u00D7").arg(int(scale));
}

QString failureMessage(Failure failure) {
    switch (failure) {
    case Failure::invalidImage:
        return QStringLiteral("The capture could not be read.");
    case Failure::tooLarge:
        return QStringLiteral("The upscaled image would exceed 7,680 pixels per side. Choose an image no "
                              "larger than 1920 \u00D7 1920 pixels.");
    case Failure::unsupported:
        return QStringLiteral("Upscaling is not part of this build.");
    case Failure::unsupportedDimensions:
        return QStringLiteral("Requires a supported source image no larger than 1920 \u00D7 1920 pixels.");
    case Failure::invalidOutput:
        return QStringLiteral("The upscaler could not produce the image.");
    }
    return {};
}

QString upscalingText() {
    return QStringLiteral("Upscaling %1\u00D7\u2026").arg(factor);
}

bool isAvailable(int width, int height) {
    return width >= 1 && width <= largestSide && height >= 1 && height <= largestSide;
}

void checkSourceSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw Error(Failure::invalidImage);
    }
    // Sides of 4096 pass on their own, yet 4096 × 4096 is over the pixel limit and is refused.
    if (width > checkedSide || height > checkedSide || qint64(width) * height > checkedPixels) {
        throw Error(Failure::tooLarge);
    }
}

QImage upscale(const QImage& picture, const Progress& progress, const CancelCheck& isCancelled) {
    checkpoint(isCancelled);
    if (picture.isNull()) {
        throw Error(Failure::invalidImage);
    }
    checkSourceSize(picture.width(), picture.height());
    // Stricter than the check before it: 2000 × 2000 is exactly 4,000,000 pixels and passes there,
    // but its sides are above 1920.
    if (!isAvailable(picture.width(), picture.height())) {
        throw Error(Failure::unsupportedDimensions);
    }
    checkpoint(isCancelled);
    if (progress) {
        progress(upscalingText());
    }
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.width() * factor, source.height() * factor, QImage::Format_ARGB32);
    if (result.isNull()) {
        throw Error(Failure::invalidOutput);
    }
    // Rounded up, so that a partial tile counts: a width of 300 gives 427 / 128 = 3 tiles, the
    // last cut to 44 pixels when `part` is intersected with the source.
    const int across = (source.width() + tileSide - 1) / tileSide;
    const int down = (source.height() + tileSide - 1) / tileSide;
    // A cancel stops the tiles not yet begun; the checkpoint after them ends the call.
    std::atomic<bool> cancelled = false;
    parallelRows(std::int64_t(across) * down, [&](std::int64_t first, std::int64_t end) {
        for (std::int64_t tile = first; tile < end; ++tile) {
            if (cancelled || (isCancelled && isCancelled())) {
                cancelled = true;
                return;
            }
            // Tiles are numbered row by row: with 3 across, tile 4 is column 1, row 1, and starts
            // at (128, 128).
            const QRect part(int(tile % across) * tileSide, int(tile / across) * tileSide, tileSide,
                             tileSide);
            enlargeTile(source, part.intersected(source.rect()), result);
        }
    });
    checkpoint(isCancelled);
    // Only labels the picture; the pixel values are not converted.
    result.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return result;
}

} // namespace ImageUpscaler
