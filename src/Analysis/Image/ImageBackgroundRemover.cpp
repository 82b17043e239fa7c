/*
 * Makes a picture's backdrop transparent by scaling each pixel's alpha with a subject mask. The
 * quick test for a flat or already clear edge supplies the mask if it can; only otherwise is the
 * graph cut run. Masks with too little subject are refused before any pixel changes. Cancellation
 * is checked between these stages, not inside the pixel loop.
 */
#include "Analysis/Image/ImageBackgroundRemover.h"

#include "Analysis/Image/FlatBackdrop.h"
#include "Analysis/Image/GraphCut/GraphCutModule.h"
#include "Analysis/Image/GraphCutSubject.h"

#include <QColorSpace>

namespace {

// The mean colour of the pixels around (x, y) that are wholly subject: a pixel on a feathered edge
// shows that instead of its own, which the old backdrop tints.
template <typename Coverage>
std::optional<QRgb> insideColour(const QImage& source, int x, int y, const Coverage& coverageAt) {
    int sums[3] = {};
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            // The centre pixel is visited as well but adds nothing, since the caller asks only for
            // pixels with coverage below 255.
            if (nx < 0 || ny < 0 || nx >= source.width() || ny >= source.height() ||
                coverageAt(nx, ny) != 255) {
                continue;
            }
            const QRgb pixel = reinterpret_cast<const QRgb*>(source.constScanLine(ny))[nx];
            sums[0] += qRed(pixel);
            sums[1] += qGreen(pixel);
            sums[2] += qBlue(pixel);
            ++count;
        }
    }
    // Happens where the subject is too thin to have a fully covered pixel nearby; the caller then
    // keeps the pixel's own colour.
    if (count == 0) {
        return std::nullopt;
    }
    return qRgb(sums[0] / count, sums[1] / count, sums[2] / count);
}

} // namespace

namespace ImageBackgroundRemover {

QString failureMessage(Failure failure) {
    switch (failure) {
    case Failure::unsupported:
        return QStringLiteral("Background removal is not part of this build.");
    case Failure::noSubject:
        return QStringLiteral("No foreground subject was found. Try a photo with a distinct subject.");
    case Failure::engineMissing:
        return QStringLiteral("Background removal needs its module %1 and the OpenCV libraries it uses "
                              "(the Debian packages libopencv-core406 and libopencv-imgproc406), which "
                              "could not be loaded.")
            .arg(QLatin1String(graphCutModuleName));
    case Failure::invalidOutput:
        return QStringLiteral("The transparent image could not be produced.");
    }
    return {};
}

std::optional<QString> unavailableReason() {
    // A module that cannot be opened is therefore not announced here; it shows up as engineMissing
    // once a picture needs the graph cut.
    return std::nullopt;
}

QImage removeBackground(const QImage& picture, const CancelCheck& isCancelled) {
    checkpoint(isCancelled);
    if (picture.isNull()) {
        throw Error(Failure::invalidOutput);
    }
    // Both mask makers and the loop below read rows as unpremultiplied 32-bit pixels, so the
    // conversion has to come first.
    QImage cut = picture.convertToFormat(QImage::Format_ARGB32);
    std::optional<SubjectMask> mask = flatBackdropMask(cut);
    if (!mask) {
        mask = graphCutSubjectMask(cut, isCancelled);
    }
    // The flat backdrop test takes no cancel check, so a stop requested while it ran is noticed
    // here.
    checkpoint(isCancelled);
    // A few pixels are no subject: noise, or the last of an anti-aliased edge.
    const std::int64_t fewest = std::max<std::int64_t>(16, std::int64_t(cut.width()) * cut.height() / 10000);
    // The limit is 16 for a 400 x 300 picture (120000 / 10000 = 12, raised to 16) and 207 for 1920
    // x 1080.
    if (mask->subjectPixels() < fewest) {
        throw Error(Failure::noSubject);
    }
    // Shares its pixels with `cut` until the first scanLine call detaches that one, so
    // insideColour reads colours from before the loop.
    const QImage source = cut;
    const auto coverageAt = [&mask](int x, int y) {
        return mask->coverage[std::size_t(y) * mask->width + x];
    };
    for (int y = 0; y < cut.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < cut.width(); ++x) {
            // Adding 127 rounds the new alpha to nearest: alpha 200 at coverage 113 gives 22727 /
            // 255 = 89, where plain division would give 88.
            const int coverage = coverageAt(x, y);
            QRgb colour = row[x];
            if (coverage > 0 && coverage < 255) {
                colour = insideColour(source, x, y, coverageAt).value_or(colour);
            }
            // Colours stay under a cleared pixel too: a later enlargement blends edges from them.
            row[x] =
                qRgba(qRed(colour), qGreen(colour), qBlue(colour), (qAlpha(row[x]) * coverage + 127) / 255);
        }
    }
    if (!picture.colorSpace().isValid()) {
        cut.setColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    checkpoint(isCancelled);
    return cut;
}

} // namespace ImageBackgroundRemover
