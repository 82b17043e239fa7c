#include "Document/Document/CanvasDocument.h"
#include "Editor/Recognition/IdleTextWarmup.h"
#include "support/FakeViewTimers.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage screenshot(QRgb colour) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

constexpr std::chrono::milliseconds idleDelay{200};

} // namespace

// The reader is made ready once a picture that arrived has been shown and the window has had no
// input for the idle delay: never as it arrives, never while a person works, once per picture.
TEST(IdleTextWarmup, WarmsOncePerShownPictureAfterIdleTime) {
    struct Case {
        const char* what;
        bool addsPicture;
        bool shows;
        int inputs;
        int warms;
    };
    const Case cases[] = {
        {"a picture shown and left alone", true, true, 0, 1},
        {"a picture shown, then worked on and left alone", true, true, 3, 1},
        {"a picture not shown yet", true, false, 0, 0},
        {"a canvas without pictures, shown", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        CanvasDocument document;
        FakeClock clock;
        int warms = 0;
        IdleTextWarmup warmup(
            document, [&warms] { ++warms; }, idleDelay, nullptr, clock.factory());
        if (c.addsPicture) {
            document.addImage(screenshot(qRgb(0x20, 0x40, 0x60)));
        }
        if (c.shows) {
            warmup.noteShown();
        }
        for (int input = 0; input < c.inputs; ++input) {
            clock.advance(idleDelay.count() - 10);
            warmup.noteInput();
            EXPECT_EQ(warms, 0) << c.what << ": warmed while a person works";
        }
        clock.advance(3 * idleDelay.count());
        EXPECT_EQ(warms, c.warms) << c.what;
    }
}

// A new picture arms it again; input keeps putting it off.
TEST(IdleTextWarmup, ANewPictureIsWarmedForAgainAndInputPutsItOff) {
    CanvasDocument document;
    FakeClock clock;
    int warms = 0;
    IdleTextWarmup warmup(
        document, [&warms] { ++warms; }, idleDelay, nullptr, clock.factory());
    document.addImage(screenshot(qRgb(0x20, 0x40, 0x60)));
    warmup.noteShown();
    clock.advance(idleDelay.count());
    ASSERT_EQ(warms, 1);
    warmup.noteShown();
    warmup.noteInput();
    clock.advance(3 * idleDelay.count());
    EXPECT_EQ(warms, 1) << "once a picture";
    document.addImage(screenshot(qRgb(0x60, 0x40, 0x20)));
    warmup.noteShown();
    for (int input = 0; input < 10; ++input) {
        clock.advance(idleDelay.count() - 20);
        warmup.noteInput();
    }
    EXPECT_EQ(warms, 1) << "input within the idle delay puts it off";
    clock.advance(idleDelay.count());
    EXPECT_EQ(warms, 2);
}
