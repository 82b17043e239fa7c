#include "Analysis/Text/PictureStrips.h"

#include <gtest/gtest.h>

// A 2x desktop's wallpaper is cut into strips that each hold a share of it, cover it together and
// share enough rows for any line on it; a small photo stays whole.
TEST(PictureStrips, CutsLargePicturesIntoOverlappingStrips) {
    const QRect desktop(0, 0, 2880, 1800);
    const int overlap = 160;
    const std::vector<QRect> strips = pictureStrips(desktop, overlap, 1'000'000, 1);
    ASSERT_GE(strips.size(), 4u);
    EXPECT_EQ(strips.front().top(), desktop.top());
    EXPECT_EQ(strips.back().bottom(), desktop.bottom());
    for (size_t i = 0; i < strips.size(); ++i) {
        EXPECT_EQ(strips[i].left(), desktop.left());
        EXPECT_EQ(strips[i].right(), desktop.right());
        EXPECT_LE(std::int64_t(strips[i].width()) * strips[i].height(), std::int64_t(desktop.width()) * 700);
        if (i > 0) {
            EXPECT_GE(strips[i - 1].bottom() - strips[i].top() + 1, overlap);
        }
    }
    EXPECT_EQ(pictureStrips(QRect(1120, 110, 680, 410), overlap, 1'000'000, 2).size(), 1u);
}

// Lines read from two strips that share rows 300 to 459: a line the cut runs through gives way to
// its whole reading from the other strip, a line read whole by both is kept once, and lines apart
// from the shared rows are all kept.
TEST(PictureStrips, KeepsEachLineOnceAndWhole) {
    const QRect area(0, 0, 1000, 760);
    const std::vector<QRect> strips{QRect(0, 0, 1000, 460), QRect(0, 300, 1000, 460)};
    const std::vector<StripLine> lines{
        {0, QRect(40, 100, 300, 20), 12}, // above the shared rows
        {0, QRect(40, 440, 300, 20), 5},  // cut by the first strip's lower edge
        {1, QRect(40, 440, 320, 40), 14}, // the same line, whole
        {0, QRect(500, 350, 200, 20), 9}, // in the shared rows, read by both
        {1, QRect(500, 351, 200, 19), 9}, {1, QRect(40, 600, 300, 20), 11}, // below the shared rows
        {0, QRect(700, 250, 100, 20), 4},                                   // beside, on rows of its own
    };
    const std::vector<bool> kept = keptStripLines(area, strips, lines);
    EXPECT_EQ(kept, (std::vector<bool>{true, false, true, true, false, true, true}));
}
