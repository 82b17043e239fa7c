/*
 * Shows real windows on the display, reads their frame margins through windowFrameExtents, and
 * captures one with DesktopScreenshotTool to see whether its shadow stays or goes. The same
 * request is taken twice with only keepWindowShadow changed, so the two pictures can be compared
 * for that flag alone. The second test covers the fallbacks, where margins are empty or would use
 * up the picture.
 */
#include "Platform/ScreenshotTool.h"
#include "Platform/WindowFrameExtents.h"
#include "support/ShadowedWindow.h"
#include "support/WaitingAssertions.h"

#include <gtest/gtest.h>

namespace {

// Real window captures of this test's X server with maim.
TEST(WindowFrameExtents, AWindowCaptureKeepsTheShadowMarginsOnlyWhenAsked) {
    ShadowedWindow window;
    ASSERT_TRUE(window.showAt(QRect(120, 100, 360, 240)));
    EXPECT_EQ(windowFrameExtents(quint32(window.winId())), ShadowedWindow::extents);

    ScreenshotRequest request;
    request.mode = ScreenshotRequest::Mode::window;
    request.windowID = quint32(window.winId());
    DesktopScreenshotTool tool;
    EXPECT_TRUE(tool.windowShadowRefusal().isEmpty());

    request.keepWindowShadow = true;
    const ScreenshotResult kept = tool.take(request);
    ASSERT_EQ(kept.status, ScreenshotResult::Status::captured) << kept.error.toStdString();
    EXPECT_EQ(kept.picture.size(), QSize(360, 240));
    // Pixel (2, 2) lies inside the left margin of 20 and the top margin of 12, so it shows shadow
    // as long as the margins are kept.
    EXPECT_EQ(kept.picture.pixelColor(2, 2), ShadowedWindow::shadowColor);

    request.keepWindowShadow = false;
    const ScreenshotResult trimmed = tool.take(request);
    ASSERT_EQ(trimmed.status, ScreenshotResult::Status::captured) << trimmed.error.toStdString();
    ASSERT_EQ(trimmed.picture.size(), QSize(360 - 20 - 24, 240 - 12 - 32));
    // Frame to every edge, no shadow left.
    const QImage& frame = trimmed.picture;
    for (const QPoint corner : {QPoint(0, 0), QPoint(frame.width() - 1, 0), QPoint(0, frame.height() - 1),
                                QPoint(frame.width() - 1, frame.height() - 1)}) {
        EXPECT_EQ(frame.pixelColor(corner), ShadowedWindow::frameColor) << corner.x() << "," << corner.y();
    }
}

// A window without the property, or margins that leave nothing, keep the capture whole.
TEST(WindowFrameExtents, OtherWindowsAndImpossibleMarginsLeaveThePictureWhole) {
    QWidget plain;
    plain.setGeometry(50, 50, 200, 100);
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain, stateBoundMs));
    EXPECT_EQ(windowFrameExtents(quint32(plain.winId())), QMargins());

    QImage picture(100, 80, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_EQ(withoutFrameExtents(picture, QMargins()).size(), QSize(100, 80));
    // 60 + 40 takes the full width of 100, so nothing would be left and the picture comes back
    // uncut. The next margins fit: 100 - 10 - 20 = 70 wide and 80 - 5 - 15 = 60 high.
    EXPECT_EQ(withoutFrameExtents(picture, QMargins(60, 0, 40, 0)).size(), QSize(100, 80));
    EXPECT_EQ(withoutFrameExtents(picture, QMargins(10, 5, 20, 15)).size(), QSize(70, 60));
}

} // namespace
