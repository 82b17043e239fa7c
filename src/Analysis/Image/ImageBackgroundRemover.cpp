#include "Analysis/Image/ImageBackgroundRemover.h"

#include "Analysis/Image/FlatBackdrop.h"
#include "Analysis/Image/GraphCutSubject.h"

#include <QColorSpace>
#include <opencv2/core.hpp>

namespace ImageBackgroundRemover {

QString failureMessage(Failure failure) {
    switch (failure) {
    case Failure::unsupported:
        return QStringLiteral("Background removal is not part of this build.");
    case Failure::noSubject:
        return QStringLiteral("No foreground subject was found. Try a photo with a distinct subject.");
    case Failure::invalidOutput:
        return QStringLiteral("The transparent image could not be produced.");
    }
    return {};
}

std::optional<QString> unavailableReason() {
    return std::nullopt;
}

QImage removeBackground(const QImage& picture, const CancelCheck& isCancelled) {
    checkpoint(isCancelled);
    if (picture.isNull()) {
        throw Error(Failure::invalidOutput);
    }
    QImage cut = picture.convertToFormat(QImage::Format_ARGB32);
    std::optional<SubjectMask> mask = flatBackdropMask(cut);
    if (!mask) {
        try {
            mask = graphCutSubjectMask(cut, isCancelled);
        } catch (const cv::Exception&) {
            throw Error(Failure::invalidOutput);
        }
    }
    checkpoint(isCancelled);
    // A few pixels are no subject: noise, or the last of an anti-aliased edge.
    const std::int64_t fewest = std::max<std::int64_t>(16, std::int64_t(cut.width()) * cut.height() / 10000);
    if (mask->subjectPixels() < fewest) {
        throw Error(Failure::noSubject);
    }
    for (int y = 0; y < cut.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
        const std::uint8_t* coverage = mask->coverage.data() + std::size_t(y) * cut.width();
        for (int x = 0; x < cut.width(); ++x) {
            const int alpha = (qAlpha(row[x]) * coverage[x] + 127) / 255;
            // Colours stay under a cleared pixel too: a later enlargement blends edges from them.
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
    if (!picture.colorSpace().isValid()) {
        cut.setColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    checkpoint(isCancelled);
    return cut;
}

} // namespace ImageBackgroundRemover
