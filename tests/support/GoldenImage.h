#pragma once

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// How far two pictures are apart, channel by channel (alpha included), on 8-bit values.
struct ImageDifference {
    bool sameSize = false;
    int largestChannelDifference = 0;
    // Pixels whose largest channel difference is above the tolerance the comparison was made with.
    qsizetype differingPixels = 0;
    double meanAbsoluteDifference = 0;
    // Peak signal-to-noise ratio over the colour channels in dB; infinity for equal pictures.
    double psnr = 0;
};

ImageDifference compareImages(const QImage& actual, const QImage& expected, int channelTolerance);

struct GoldenTolerance {
    int channel = 2;
    qsizetype differingPixels = 0;
};

// Compares a picture with tests/golden/<name>.png. On a mismatch (or with no golden yet) the
// actual picture is written beside the expected one as <name>.actual.png to look at.
// VISTROLA_UPDATE_GOLDEN=1 rewrites the expected picture instead.
::testing::AssertionResult matchesGolden(const QImage& actual, const QString& name,
                                         GoldenTolerance tolerance = {});
