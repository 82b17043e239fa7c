#include "Rendering/Caches/KeptImages.h"

#include <gtest/gtest.h>

namespace {

// A picture of `side` × `side` pixels, 4 bytes each.
QImage squareOf(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

} // namespace

TEST(KeptImages, FindsWhatWasKeptAndLetsTheLeastRecentlyUsedGoFirst) {
    // Room for four pictures of 16 × 16.
    KeptImages<int> kept(4 * 16 * 16 * 4);
    for (int key = 1; key <= 4; ++key) {
        kept.keep(key, {squareOf(16), QPoint(key, -key)});
    }
    ASSERT_TRUE(kept.find(3));
    EXPECT_EQ(kept.find(3)->offset, QPoint(3, -3));
    EXPECT_FALSE(kept.find(7));
    // 1 and 3 were used last; a fifth picture pushes out the oldest, 2.
    kept.find(1);
    kept.find(3);
    kept.keep(5, {squareOf(16), {}});
    EXPECT_FALSE(kept.find(2));
    for (const int key : {1, 3, 4, 5}) {
        EXPECT_TRUE(kept.find(key)) << key;
    }
    EXPECT_EQ(kept.bytes(), 4 * 16 * 16 * 4);

    // Keeping a key again replaces its picture; one too large for a quarter of the room is not kept.
    kept.keep(5, {squareOf(8), {}});
    EXPECT_EQ(kept.find(5)->image.size(), QSize(8, 8));
    EXPECT_EQ(kept.bytes(), 3 * 16 * 16 * 4 + 8 * 8 * 4);
    kept.keep(6, {squareOf(17), {}});
    EXPECT_FALSE(kept.find(6));
    kept.purge();
    EXPECT_EQ(kept.count(), 0);
    EXPECT_EQ(kept.bytes(), 0);
}

TEST(KeptImages, DropsWhatWasNotUsedSinceAMark) {
    KeptImages<int> kept(64 * 16 * 16 * 4);
    for (int key = 1; key <= 4; ++key) {
        kept.keep(key, {squareOf(16), {}});
    }
    const quint64 mark = kept.useMark();
    // After the mark: 2 is found again and 5 is new; 1, 3 and 4 were only used before.
    kept.find(2);
    kept.keep(5, {squareOf(16), {}});
    kept.dropUnusedSince(mark);
    for (const int key : {1, 3, 4}) {
        EXPECT_FALSE(kept.find(key)) << key;
    }
    EXPECT_TRUE(kept.find(2));
    EXPECT_TRUE(kept.find(5));
    EXPECT_EQ(kept.bytes(), 2 * 16 * 16 * 4);
}

TEST(KeptImages, DropsWhatIsLargerThanAskedWithWhatWasNotUsed) {
    KeptImages<int> kept(64 * 32 * 32 * 4);
    kept.keep(1, {squareOf(16), {}});
    kept.keep(2, {squareOf(32), {}});
    kept.keep(3, {squareOf(8), {}});
    const quint64 mark = kept.useMark();
    kept.find(1);
    kept.find(2);
    // 2 was used but is larger; 3 is small but unused.
    kept.dropUnusedSince(mark, 16 * 16 * 4);
    EXPECT_TRUE(kept.find(1));
    EXPECT_FALSE(kept.find(2));
    EXPECT_FALSE(kept.find(3));
    EXPECT_EQ(kept.bytes(), 16 * 16 * 4);
}

TEST(KeptImages, KeepsTheLastUsedOfEachGroup) {
    KeptImages<int> kept(64 * 16 * 16 * 4);
    // Grouped by tens: 11, 12 and 13 are one look at three places, 21 another, 31 and 32 a third.
    for (const int key : {11, 12, 13, 21, 31, 32}) {
        kept.keep(key, {squareOf(16), {}});
    }
    kept.find(12);
    kept.find(31);
    kept.keepLastUsedOfEach([](int key) { return key / 10; });
    for (const int key : {12, 21, 31}) {
        EXPECT_TRUE(kept.find(key)) << key;
    }
    for (const int key : {11, 13, 32}) {
        EXPECT_FALSE(kept.find(key)) << key;
    }
    EXPECT_EQ(kept.bytes(), 3 * 16 * 16 * 4);
}
