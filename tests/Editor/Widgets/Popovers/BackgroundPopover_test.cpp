/*
 * Checks that a popover builds its content lazily and once, whether the shared background flag
 * turning on or a call to content() comes first.
 */
#include "Editor/View/CanvasChromeState.h"
#include "Editor/Widgets/Popovers/BackgroundPopover.h"
#include "support/WaitingAssertions.h"

#include <QLabel>
#include <gtest/gtest.h>

// The picker is made only when it is first needed, and once.
TEST(BackgroundPopover, MakesItsContentWhenFirstOpenedOrAskedFor) {
    CanvasChromeState& chrome = CanvasChromeState::shared();
    chrome.setShowBackground(false);
    // Both popovers share this counter and the maker, so the second popover's single build brings
    // it to 2.
    int made = 0;
    QLabel* picker = nullptr;
    const auto maker = [&] {
        ++made;
        picker = new QLabel(QStringLiteral("picker"));
        return picker;
    };

    BackgroundPopover opened(chrome);
    opened.setContentMaker(maker);
    EXPECT_EQ(made, 0);
    chrome.setShowBackground(true);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(opened.content(), picker);
    chrome.setShowBackground(false);
    chrome.setShowBackground(true);
    EXPECT_EQ(made, 1);
    // With the flag off again, only the content() call below can make the second popover build.
    chrome.setShowBackground(false);

    BackgroundPopover asked(chrome);
    asked.setContentMaker(maker);
    EXPECT_EQ(asked.content(), picker);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(asked.content(), picker);
    EXPECT_EQ(made, 2);
}
