/*
 * Builds one region from many rectangles and compares it with the input. Short lists must give the
 * exact union, while longer ones may be rounded out to cells, which keeps the number of runs low.
 * The tests therefore check both sides: nothing may be missing, and the excess stays within one
 * cell.
 */
#include "Editor/Overlays/CoarseRegion.h"

#include <gtest/gtest.h>

namespace {

// `count` small rectangles strewn over a view, some off its top-left corner, some overlapping.
QList<QRect> strewn(int count) {
    // The strides 37 and 53 scatter the corners over x from -40 to 1659 and y from -30 to 1069,
    // the same on each run, so a failure can be repeated.
    QList<QRect> rects;
    for (int i = 0; i < count; ++i) {
        rects.append(QRect(-40 + (i * 37) % 1700, -30 + (i * 53) % 1100, 6 + i % 90, 4 + i % 50));
    }
    return rects;
}

TEST(CoarseRegionTest, HoldsEveryRectangleAndLittleBeyondTheirCells) {
    struct Case {
        const char* name;
        QList<QRect> rects;
    };
    const Case cases[] = {
        {"none", {}},
        {"a few, exact", {QRect(0, 0, 10, 10), QRect(5, 5, 10, 10), QRect(-20, 300, 4, 4)}},
        {"thousands", strewn(5000)},
        {"many with empty ones", strewn(200) + QList<QRect>(60, QRect())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRegion region = CoarseRegion::of(c.rects);
        QRect bounds;
        for (const QRect& rect : c.rects) {
            // Empty rectangles cover nothing, so they must not widen the bounds either.
            if (!rect.isEmpty()) {
                EXPECT_TRUE(region.contains(rect)) << rect.x() << "," << rect.y();
                bounds |= rect;
            }
        }
        const int cell = CoarseRegion::cellSide;
        EXPECT_TRUE(region.isEmpty() ||
                    bounds.adjusted(-cell, -cell, cell, cell).contains(region.boundingRect()));
        if (c.rects.size() <= CoarseRegion::exactLimit) {
            QRegion exact;
            for (const QRect& rect : c.rects) {
                exact += rect;
            }
            EXPECT_EQ(region, exact);
        }
    }
}

TEST(CoarseRegionTest, ManyRectanglesGiveARegionOfFewRuns) {
    const QRegion region = CoarseRegion::of(strewn(20000));
    // At most a few runs in each row of cells of a 1700 × 1100 view.
    EXPECT_LT(region.rectCount(), 1100 / CoarseRegion::cellSide * 30);
}

} // namespace
