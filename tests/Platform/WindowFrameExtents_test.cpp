/*
 * Paints pictures with a known frame and shadow in memory, so withoutFrameExtents can be checked
 * without a window or a capture. One table of margins drives the test: for each row a picture is
 * painted, trimmed and compared, either with the untouched original or by its four corner pixels.
 */
#include "Platform/WindowFrameExtents.h"

#include <QPainter>
#include <climits>
#include <gtest/gtest.h>

namespace {

const QColor shadowColor(20, 20, 20, 90);
const QColor frameColor(40, 160, 90);

// A 400x300 window capture: frame colour inside `extents`, shadow outside.
QImage windowPicture(const QMargins& extents) {
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(shadowColor);
    QPainter painter(&picture);
    // frameColor is opaque, so it replaces the translucent shadow instead of blending with it, and
    // the corner checks can compare exact colours.
    painter.fillRect(picture.rect().marginsRemoved(extents), frameColor);
    return picture;
}

TEST(WindowFrameExtents, MarginsAreTrimmedOnlyWhenEachSideIsAtMostAQuarterOfTheWindow) {
    struct Case {
        const char* name;
        QMargins extents; // left, top, right, bottom
        QSize expected;
    };
    // For 400x300 the limits are 100 for left and right and 75 for top and bottom, and reaching a
    // limit is still allowed: 400 - 100 - 100 = 200. At 101 or 76 the whole trim is dropped, not
    // just that side.
    const Case cases[] = {
        {"a usual shadow", QMargins(20, 12, 24, 32), QSize(356, 256)},
        {"a quarter on every side", QMargins(100, 75, 100, 75), QSize(200, 150)},
        {"margins that leave one pixel", QMargins(200, 150, 199, 149), QSize(400, 300)},
        {"none", QMargins(), QSize(400, 300)},
        {"one side negative", QMargins(-8, 10, 10, 10), QSize(400, 300)},
        {"one side huge", QMargins(10, 10, 10, INT_MAX), QSize(400, 300)},
        {"every side huge", QMargins(INT_MAX, INT_MAX, INT_MAX, INT_MAX), QSize(400, 300)},
        {"left just past a quarter", QMargins(101, 10, 10, 10), QSize(400, 300)},
        {"bottom just past a quarter", QMargins(10, 10, 10, 76), QSize(400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = windowPicture(c.extents);
        const QImage result = withoutFrameExtents(picture, c.extents);
        ASSERT_EQ(result.size(), c.expected);
        if (result.size() == picture.size()) {
            EXPECT_EQ(result, picture) << "a picture kept whole is left as it was";
            continue;
        }
        // Frame to every edge, no shadow left.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(result.width() - 1, 0), QPoint(0, result.height() - 1),
              QPoint(result.width() - 1, result.height() - 1)}) {
            EXPECT_EQ(result.pixelColor(corner), frameColor) << corner.x() << "," << corner.y();
        }
    }
}

} // namespace
