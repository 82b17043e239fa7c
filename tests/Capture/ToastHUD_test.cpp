/*
 * Follows a toast from show() through its countdown and fade-out to hiding. ToastHUD keeps the
 * timing and tells a surface what to display; here the surface only records the calls, and a fake
 * clock supplies the timers. Times are checked one millisecond before and at each change. The last
 * tests cover the ready-made messages and the shortening of paths in the home folder.
 */
#include "Capture/ToastHUD.h"
#include "support/FakeViewTimers.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Notes what the window was asked to do.
class RecordingToastSurface : public ToastSurface {
public:
    // Keeps the calls in order, so a test can check the sequence as well as the number.
    QStringList calls;
    void present(const ToastMessage& message) override { calls << QStringLiteral("present ") + message.text; }
    void fadeOut() override { calls << QStringLiteral("fadeOut"); }
    void hide() override { calls << QStringLiteral("hide"); }
};

class ToastHUDTest : public ::testing::Test {
protected:
    void SetUp() override { toast.setSurface(&surface); }
    // Must stay above the toast: members are initialised in the order of declaration, and the
    // toast takes its timer factory from the clock.
    FakeClock clock;
    ToastHUD toast{clock.factory()};
    RecordingToastSurface surface;
};

TEST_F(ToastHUDTest, StaysOneAndAHalfSecondsOrThreePointTwoWithAButtonThenFades) {
    struct Case {
        const char* name;
        ToastMessage message;
        long shownMs;
    };
    const Case cases[] = {
        {"plain",
         {QStringLiteral("Copied to clipboard"), QStringLiteral("doc.on.clipboard.fill"), std::nullopt},
         1500},
        {"with a button",
         {QStringLiteral("Saved to ~/a.png"), QStringLiteral("checkmark.circle.fill"),
          QStringLiteral("Reveal")},
         3200},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // All cases share one toast and one surface, so the calls of the previous case have to go
        // first.
        surface.calls.clear();
        toast.show(test.message);
        // One millisecond before the end, 1499 or 3199, the toast is still fully shown; the next
        // one starts the fade.
        clock.advance(test.shownMs - 1);
        EXPECT_TRUE(toast.isVisible());
        EXPECT_FALSE(toast.isFadingOut());
        clock.advance(1);
        EXPECT_TRUE(toast.isFadingOut());
        // A fading toast still counts as visible until the surface is told to hide.
        clock.advance(ToastHUD::fadeOutMs - 1);
        EXPECT_TRUE(toast.isVisible());
        clock.advance(1);
        EXPECT_FALSE(toast.isVisible());
        EXPECT_EQ(surface.calls, (QStringList{QStringLiteral("present ") + test.message.text,
                                              QStringLiteral("fadeOut"), QStringLiteral("hide")}));
    }
}

TEST_F(ToastHUDTest, ANewMessageRestartsTheCountdownAndOutlivesAnOlderFade) {
    toast.showCopied();
    clock.advance(900);
    toast.showCopied();
    // 900 + 1499 = 2399 milliseconds after the first call, long past its 1500. Only a restarted
    // countdown keeps the toast from fading.
    clock.advance(1499);
    EXPECT_FALSE(toast.isFadingOut()) << "the countdown restarted at the second call";
    clock.advance(1 + ToastHUD::fadeOutMs);
    EXPECT_FALSE(toast.isVisible());

    // A show during the fade-out stays: the older fade's end no longer hides the window.
    toast.show({QStringLiteral("first"), QStringLiteral("info.circle"), std::nullopt});
    // Ends 100 milliseconds into the fade, so that the next show() interrupts it.
    clock.advance(1500 + 100);
    ASSERT_TRUE(toast.isFadingOut());
    // Earlier messages have already been hidden, so the count is compared with this value instead
    // of zero.
    const qsizetype hides = surface.calls.count(QStringLiteral("hide"));
    toast.show({QStringLiteral("second"), QStringLiteral("info.circle"), std::nullopt});
    // Long enough for the interrupted fade to have ended, but still within the second message's
    // own countdown.
    clock.advance(ToastHUD::fadeOutMs);
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.message().text, QStringLiteral("second"));
    EXPECT_EQ(surface.calls.count(QStringLiteral("hide")), hides);
    // Its own countdown and fade still end it: 1.5 s after it came plus the fade.
    clock.advance(1500);
    EXPECT_FALSE(toast.isVisible());
}

TEST_F(ToastHUDTest, TheButtonRunsItsActionAndFadesAtOnce) {
    // The action holds a reference to this counter, so it must live as long as the toast can run
    // the action.
    int runs = 0;
    toast.show({QStringLiteral("Saved to ~/a.png"), QStringLiteral("checkmark.circle.fill"),
                QStringLiteral("Reveal")},
               [&runs] { ++runs; });
    // Far short of the 3200 milliseconds of a toast with a button, so the fade below can only come
    // from the action.
    clock.advance(500);
    toast.performAction();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(toast.isFadingOut());
    clock.advance(ToastHUD::fadeOutMs);
    EXPECT_FALSE(toast.isVisible());
    // Dismissing a hidden toast does nothing.
    toast.dismiss();
    // The single fade is the one the action started; the late dismiss() added none.
    EXPECT_EQ(surface.calls.count(QStringLiteral("fadeOut")), 1);
}

TEST_F(ToastHUDTest, ReadyMadeMessages) {
    toast.showCopied();
    EXPECT_EQ(toast.message(), (ToastMessage{QStringLiteral("Copied to clipboard"),
                                             QStringLiteral("doc.on.clipboard.fill"), std::nullopt}));
    // Built from the real home folder, because showSaved takes no home path and the tilde depends
    // on it.
    toast.showSaved(QDir::homePath() + QStringLiteral("/Desktop/Shot.png"));
    EXPECT_EQ(toast.message(),
              (ToastMessage{QStringLiteral("Saved to ~/Desktop/Shot.png"),
                            QStringLiteral("checkmark.circle.fill"), QStringLiteral("Reveal")}));
}

TEST(HomeRelativePath, OnlyPathsInsideTheHomeFolderGetATilde) {
    const QString home = QStringLiteral("/home/ana");
    EXPECT_EQ(homeRelativePath(QStringLiteral("/home/ana/Desktop/Shot.png"), home),
              QStringLiteral("~/Desktop/Shot.png"));
    // Shares its first letters with the home folder but lies outside it, so comparing plain
    // prefixes would not do: the match has to end at a slash.
    EXPECT_EQ(homeRelativePath(QStringLiteral("/home/anabel/Shot.png"), home),
              QStringLiteral("/home/anabel/Shot.png"));
    EXPECT_EQ(homeRelativePath(QStringLiteral("/media/Work/Shot.png"), home),
              QStringLiteral("/media/Work/Shot.png"));
    // The home folder itself is not inside the home folder and stays written out.
    EXPECT_EQ(homeRelativePath(home, home), home);
}

} // namespace
