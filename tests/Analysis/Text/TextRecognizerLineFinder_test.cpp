#include "Analysis/Text/DrawnText.h"
#include "Analysis/Text/TextRecognizerLineFinder.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QImage greyPicture(int width, int height, const std::function<uchar(int, int)>& grey) {
    QImage picture(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x] = grey(x, y);
        }
    }
    return picture;
}

} // namespace

// Pictures made to cost the line finder the most. Its work grows with the pieces of ink, not with
// their square: each stays well within its budget, finds what it should, and none holds a line
// taller than a glyph can be.
TEST(TextRecognizerLineFinder, BoundsItsWorkOnHostilePictures) {
    struct Case {
        const char* name;
        QImage picture;
        std::int64_t mostWork;
        bool linesExpected;
        bool givenUp = false;
    };
    unsigned state = 11;
    const auto noise = [&state](int, int) {
        state = state * 1664525u + 1013904223u;
        return uchar(state >> 24);
    };
    QImage glyph(200, 3000, QImage::Format_Grayscale8);
    glyph.fill(0xFF);
    QPainter(&glyph).fillRect(QRect(90, 10, 14, 2980), Qt::black);
    const std::vector<Case> cases = {
        {"2x2 dots every 4 px",
         greyPicture(1000, 12000, [](int x, int y) { return uchar(x % 4 < 2 && y % 4 < 2 ? 0 : 255); }),
         100'000'000, false},
        {"white noise", greyPicture(2000, 1500, noise), 4'000'000, false},
        {"1 px stripes", greyPicture(3000, 2000, [](int x, int) { return uchar(x % 2 ? 0 : 255); }),
         4'000'000, false},
        {"diagonal stripes",
         greyPicture(3000, 2000, [](int x, int y) { return uchar((x + y) / 3 % 2 ? 0 : 255); }), 4'000'000,
         false},
        {"checks of 3 px",
         greyPicture(2400, 2400, [](int x, int y) { return uchar((x / 3 + y / 3) % 2 ? 30 : 220); }),
         40'000'000, false},
        {"a photo-like picture",
         grainyPhoto({6000, 4000}, QColor(0x70, 0x80, 0x60), 12).convertToFormat(QImage::Format_Grayscale8),
         20'000'000, false, true},
        {"a single glyph 3000 px tall", glyph, 50'000, false},
    };
    for (const Case& hostile : cases) {
        const TextRegions regions = findTextRegions(hostile.picture);
        EXPECT_EQ(regions.gaveUp, hostile.givenUp) << hostile.name;
        EXPECT_LE(regions.work, hostile.mostWork) << hostile.name;
        EXPECT_EQ(!regions.lines.empty(), hostile.linesExpected) << hostile.name;
        for (const QRect& line : regions.lines) {
            EXPECT_LE(line.height(), 216) << hostile.name;
        }
    }
}

// Past its budget the finder stops and says so rather than running on.
TEST(TextRecognizerLineFinder, GivesUpPastItsBudget) {
    const QImage dots =
        greyPicture(1000, 2000, [](int x, int y) { return uchar(x % 4 < 2 && y % 4 < 2 ? 0 : 255); });
    const std::int64_t budget = 100'000;
    const TextRegions regions = findTextRegions(dots, budget);
    EXPECT_TRUE(regions.gaveUp);
    EXPECT_TRUE(regions.lines.empty());
    // No more than one piece's places in the grid beyond it.
    EXPECT_LE(regions.work, budget + 1000);
}
