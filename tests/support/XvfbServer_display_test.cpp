/*
 * Checks that the tests run through xcb on a primary screen of the size Xvfb is given.
 */
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(DisplayTests, RunOnTheirOwnXServer) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
}
