/*
 * Sends content through the system clipboard and back, then checks that the shared clipboard can
 * be swapped for a fake.
 */
#include "Platform/Clipboard.h"
#include "Platform/FakeClipboard.h"

#include <gtest/gtest.h>

TEST(SystemClipboard, CarriesPictureTextAndOurElementsTogether) {
    SystemClipboard clipboard;
    ClipboardContent content;
    content.image = QImage(8, 6, QImage::Format_ARGB32);
    content.image.fill(Qt::red);
    content.text = QStringLiteral("hello");
    content.elements = QByteArray(R"({"elements":[]})");
    clipboard.write(content);

    const ClipboardContent back = clipboard.read();
    EXPECT_EQ(back.image.size(), QSize(8, 6));
    EXPECT_EQ(back.text, QStringLiteral("hello"));
    EXPECT_EQ(back.elements, content.elements);

    // Writing empty content clears all three kinds, so nothing of the earlier write is read back.
    clipboard.write(ClipboardContent());
    EXPECT_TRUE(clipboard.read().isEmpty());
}

TEST(Clipboard, SharedCanBeReplacedForTests) {
    FakeClipboard fake;
    Clipboard::setShared(&fake);
    Clipboard::shared().write(ClipboardContent{QImage(), QStringLiteral("x"), QByteArray()});
    EXPECT_EQ(fake.writes(), 1);
    EXPECT_EQ(fake.read().text, QStringLiteral("x"));
    // The fake lives on this test's stack, so the shared pointer must let go of it before the test
    // returns.
    Clipboard::setShared(nullptr);
    EXPECT_NE(&Clipboard::shared(), &fake);
}
