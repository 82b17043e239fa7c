/*
 * Measures how far two pictures are apart and, on top of that, checks a picture against a stored
 * PNG. matchesGolden either records the picture as the new expected one or loads the expected one,
 * compares and judges by the tolerance. The ".actual.png" beside it is written on failure and
 * removed on success, so one that is left over belongs to a failing comparison.
 */
#include "support/GoldenImage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

QString goldenPath(const QString& name, const char* suffix) {
    return QStringLiteral(VISTROLA_TEST_SOURCE_DIR "/golden/") + name + QString::fromLatin1(suffix);
}

// Only the exact value "1" turns recording on; "0", "true" or an empty value leaves the stored
// pictures alone.
bool updatingGoldens() {
    const char* value = std::getenv("VISTROLA_UPDATE_GOLDEN");
    return value != nullptr && std::string_view(value) == "1";
}

// A golden name may contain folders, so the folder is created before saving; save() does not
// create it.
bool writeImage(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

} // namespace

ImageDifference compareImages(const QImage& actual, const QImage& expected, int channelTolerance) {
    ImageDifference result;
    if (actual.size() != expected.size()) {
        // The other fields keep their defaults, so zero differing pixels means nothing until
        // sameSize has been checked.
        return result;
    }
    result.sameSize = true;
    // Brings both pictures to one 32-bit layout without premultiplied alpha, so that the rows can
    // be read as QRgb and the stored formats do not count as a difference.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    double sumAbsolute = 0;
    double sumSquaredColour = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int channels[4][2] = {{qRed(rowA[x]), qRed(rowB[x])},
                                        {qGreen(rowA[x]), qGreen(rowB[x])},
                                        {qBlue(rowA[x]), qBlue(rowB[x])},
                                        {qAlpha(rowA[x]), qAlpha(rowB[x])}};
            int largest = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(channels[c][0] - channels[c][1]);
                largest = std::max(largest, d);
                sumAbsolute += d;
                // Alpha counts towards the largest and the mean difference but stays out of the
                // PSNR, which covers the three colour channels.
                if (c < 3) {
                    sumSquaredColour += double(d) * d;
                }
            }
            result.largestChannelDifference = std::max(result.largestChannelDifference, largest);
            // A pixel counts once however many channels are off, and a difference equal to the
            // tolerance still passes: with 2, a channel off by 2 is accepted and one off by 3 is
            // not.
            if (largest > channelTolerance) {
                ++result.differingPixels;
            }
        }
    }
    // Two empty pictures have equal sizes and reach this line; the minimum of 1 avoids dividing by
    // zero.
    const double pixels = std::max<double>(1, double(a.width()) * a.height());
    result.meanAbsoluteDifference = sumAbsolute / (pixels * 4);
    const double meanSquared = sumSquaredColour / (pixels * 3);
    // Equal colours would divide by zero, hence the infinity.
    result.psnr = meanSquared == 0 ? std::numeric_limits<double>::infinity()
                                   : 10 * std::log10(255.0 * 255.0 / meanSquared);
    return result;
}

::testing::AssertionResult matchesGolden(const QImage& actual, const QString& name,
                                         GoldenTolerance tolerance) {
    const QString expectedPath = goldenPath(name, ".png");
    const QString actualPath = goldenPath(name, ".actual.png");
    // Checked before recording, so a null picture never replaces a golden.
    if (actual.isNull()) {
        return ::testing::AssertionFailure() << "the picture for golden " << name.toStdString() << " is null";
    }
    if (updatingGoldens()) {
        if (!writeImage(actual, expectedPath)) {
            return ::testing::AssertionFailure() << "cannot write " << expectedPath.toStdString();
        }
        QFile::remove(actualPath);
        return ::testing::AssertionSuccess();
    }
    const QImage expected(expectedPath);
    if (expected.isNull()) {
        writeImage(actual, actualPath);
        return ::testing::AssertionFailure()
               << "no golden picture " << expectedPath.toStdString() << "; the actual one is at "
               << actualPath.toStdString() << " (VISTROLA_UPDATE_GOLDEN=1 records it)";
    }
    const ImageDifference difference = compareImages(actual, expected, tolerance.channel);
    // Both conditions are needed, as a size mismatch also reports zero differing pixels.
    if (difference.sameSize && difference.differingPixels <= tolerance.differingPixels) {
        QFile::remove(actualPath);
        return ::testing::AssertionSuccess();
    }
    writeImage(actual, actualPath);
    auto failure = ::testing::AssertionFailure() << "golden " << name.toStdString() << ": ";
    if (!difference.sameSize) {
        failure << "size " << actual.width() << "x" << actual.height() << " instead of " << expected.width()
                << "x" << expected.height();
    } else {
        failure << difference.differingPixels << " pixels differ by more than " << tolerance.channel
                << " (largest " << difference.largestChannelDifference << ", allowed "
                << tolerance.differingPixels << " pixels)";
    }
    return failure << "; actual written to " << actualPath.toStdString();
}
