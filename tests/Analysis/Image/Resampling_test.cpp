#include "Analysis/Image/Resampling.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

// Grey pictures are resampled by plain arithmetic (worker threads may still run it as the program
// ends): enlarged by two, a step between two greys gets the two mixes between; shrunk by four with the box
// filter, each pixel is the mean of the block it covers.
TEST(Resampling, ResamplesGreyPicturesLinearly) {
    QImage step(4, 1, QImage::Format_Grayscale8);
    const uchar greys[] = {0, 0, 200, 200};
    std::copy(std::begin(greys), std::end(greys), step.scanLine(0));
    const QImage enlarged = resampledGrey(step, QSize(8, 2));
    ASSERT_EQ(enlarged.size(), QSize(8, 2));
    const std::vector<int> expected = {0, 0, 0, 50, 150, 200, 200, 200};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(enlarged.constScanLine(y)[x], expected[size_t(x)]) << x << "," << y;
        }
    }
    QImage blocks(8, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            blocks.scanLine(y)[x] = x < 4 ? 40 : 240;
        }
    }
    blocks.scanLine(0)[0] = 0; // the first block's mean: 37.5, rounded down
    const QImage shrunk = resampledGrey(blocks, QSize(2, 2), ResamplingFilter::box);
    EXPECT_EQ(shrunk.constScanLine(0)[0], 37);
    EXPECT_EQ(shrunk.constScanLine(1)[0], 40);
    EXPECT_EQ(shrunk.constScanLine(0)[1], 240);
    EXPECT_EQ(shrunk.constScanLine(1)[1], 240);
}

// Doubled the way the text reader's pictures always were: a quarter and three quarters along, in
// steps of 1/256, rounded down after each pass.
TEST(Resampling, DoublesGreyPicturesInSteps) {
    QImage step(6, 1, QImage::Format_Grayscale8);
    const uchar greys[] = {0, 0, 100, 100, 50, 50};
    std::copy(std::begin(greys), std::end(greys), step.scanLine(0));
    const QImage doubled = greyDoubled(step);
    ASSERT_EQ(doubled.size(), QSize(12, 2));
    const std::vector<int> expected = {0, 0, 0, 24, 74, 100, 100, 87, 62, 50, 50, 50};
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(doubled.constScanLine(1)[x], expected[size_t(x)]) << x;
    }
}
