/*
 * Checks the arithmetic that places content inside window, browser, phone and laptop frames. A
 * scale taken from the outer width sizes the insets, and frameSize and framedContentRect use those
 * insets in opposite directions. The remaining tests cover the browser tab's title and the
 * placement of the tab and the phone island within the frame.
 */
#include "Rendering/Geometry/FrameChrome.h"

#include <gtest/gtest.h>

namespace {
const FramePreset window = FramePreset::macWindow;
const FramePreset browser = FramePreset::browser;
const FramePreset phone = FramePreset::iPhone;
const FramePreset laptop = FramePreset::macBook;
} // namespace

TEST(FrameScale, FollowsTheWidthWithinLimits) {
    // The scale is width / 720 held to 0.45 to 2.2: 324 / 720 is exactly the lower limit, while
    // 2000 / 720 = 2.78 is cut to 2.2.
    EXPECT_EQ(frameScale(720), 1);
    EXPECT_EQ(frameScale(200), 0.45);
    EXPECT_EQ(frameScale(324), 0.45);
    EXPECT_EQ(frameScale(2000), 2.2);
    EXPECT_EQ(frameInsets(laptop, 720), QMarginsF(16, 16, 16, 40));
    EXPECT_EQ(frameInsets(window, 720).top(), 30);
    EXPECT_EQ(frameInsets(browser, 1440).top(), 132);
}

TEST(FrameGeometry, OuterSizeAndContentRectAreInverses) {
    const QSizeF browserOuter = frameSize(browser, {700, 400});
    EXPECT_NEAR(browserOuter.width(), 700, 1e-9);
    EXPECT_NEAR(browserOuter.height(), 464.17, 0.01);
    // The scale depends on the outer width, which is the unknown here: 692 + 2 × 14 = 720 gives
    // scale 1, whereas scaling by the content's 692 would come out too small.
    EXPECT_EQ(frameSize(phone, {692, 1000}), QSizeF(720, 1028));
    // At the lower limit the insets are 0.45 of full size: 100 + 32 × 0.45 = 114.4 wide and 100 +
    // 56 × 0.45 = 125.2 high.
    const QSizeF laptopOuter = frameSize(laptop, {100, 100});
    EXPECT_NEAR(laptopOuter.width(), 114.4, 1e-9);
    EXPECT_NEAR(laptopOuter.height(), 125.2, 1e-9);

    for (const FramePreset chrome : {window, browser, phone, laptop}) {
        // The sizes reach both limits of the scale and the range between, so the inverse must hold
        // in each.
        for (const QSizeF content : {QSizeF(700, 400), QSizeF(100, 100), QSizeF(3000, 2000), QSizeF(1, 1)}) {
            const QRectF back = framedContentRect(chrome, frameSize(chrome, content));
            EXPECT_NEAR(back.width(), content.width(), 1e-9);
            EXPECT_NEAR(back.height(), content.height(), 1e-9);
        }
    }
    EXPECT_EQ(framedContentRect(phone, {720, 1028}), QRectF(14, 14, 692, 1000));
    EXPECT_EQ(framedContentRect(FramePreset::none, {300, 200}), QRectF(0, 0, 300, 200));
    // Smaller than its chrome: the content keeps a point each way.
    EXPECT_EQ(framedContentRect(laptop, {10, 10}).size(), QSizeF(1, 1));
}

TEST(BrowserTabTitle, TakesTheHostOrTheFirstPiece) {
    EXPECT_EQ(browserTabTitle(""), "New Tab");
    EXPECT_EQ(browserTabTitle("https://example.org/docs/page"), "example.org");
    EXPECT_EQ(browserTabTitle("http://example.org"), "example.org");
    EXPECT_EQ(browserTabTitle("example.org/a/b"), "example.org");
    // Only the lowercase scheme is removed, so the uppercase one stays and the text is cut at its
    // first slash.
    EXPECT_EQ(browserTabTitle("HTTPS://example.org/a"), "HTTPS:");
    // With no piece between the slashes, the whole text is the title.
    EXPECT_EQ(browserTabTitle("///"), "///");
    EXPECT_EQ(browserTabTitle("see https://x.org"), "see x.org");
}

TEST(FrameGeometry, SmallFramesKeepTheirChromeDetailsInside) {
    // The island is centred: (720 - 86) / 2 = 317.
    EXPECT_EQ(phoneIslandRect({720, 1028}), QRectF(317, 22, 86, 24));
    for (const double width : {60.0, 85.0, 200.0, 324.0, 720.0, 2000.0}) {
        SCOPED_TRACE(width);
        const QSizeF outer(width, width * 1.6);
        const QRectF screen = framedContentRect(phone, outer);
        const QRectF island = phoneIslandRect(outer);
        EXPECT_TRUE(screen.contains(island));
        // Within the status bar, not over the app's own top bar.
        EXPECT_LE(island.bottom() - screen.top(), phoneStatusBarShare * screen.width() + 1e-9);

        const std::optional<QRectF> tab = browserTabRect(outer);
        if (width >= 85) {
            ASSERT_TRUE(tab);
        }
        // A 60-point frame may have a tab or none, but a tab that exists must still fit.
        if (tab) {
            EXPECT_LE(tab->right(), width - 13 * frameScale(width));
            EXPECT_GE(tab->top(), 0);
        }
    }
    EXPECT_EQ(browserTabRect({720, 500}), QRectF(73, 5.5, 150, 22));
    EXPECT_FALSE(browserTabRect({40, 40}));
}
