#include "Document/Document/CanvasDocument.h"
#include "Editor/Recognition/IdleTextWarmup.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QImage screenshot(QRgb colour) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

constexpr std::chrono::milliseconds idleDelay{200};

// Handles events until the idle delay has surely passed.
void settle() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3 * idleDelay.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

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
        int warms = 0;
        IdleTextWarmup warmup(
            document, [&warms] { ++warms; }, idleDelay);
        if (c.addsPicture) {
            document.addImage(screenshot(qRgb(0x20, 0x40, 0x60)));
        }
        if (c.shows) {
            warmup.noteShown();
        }
        for (int input = 0; input < c.inputs; ++input) {
            QThread::msleep(10);
            QCoreApplication::processEvents();
            warmup.noteInput();
            EXPECT_EQ(warms, 0) << c.what << ": warmed while a person works";
        }
        settle();
        EXPECT_EQ(warms, c.warms) << c.what;
    }
}

// A new picture arms it again; input keeps putting it off.
TEST(IdleTextWarmup, ANewPictureIsWarmedForAgainAndInputPutsItOff) {
    CanvasDocument document;
    int warms = 0;
    IdleTextWarmup warmup(
        document, [&warms] { ++warms; }, idleDelay);
    document.addImage(screenshot(qRgb(0x20, 0x40, 0x60)));
    warmup.noteShown();
    ASSERT_TRUE(becomesTrueWithin([&] { return warms == 1; }));
    warmup.noteShown();
    warmup.noteInput();
    settle();
    EXPECT_EQ(warms, 1) << "once a picture";
    document.addImage(screenshot(qRgb(0x60, 0x40, 0x20)));
    warmup.noteShown();
    for (int input = 0; input < 10; ++input) {
        QThread::msleep(20);
        QCoreApplication::processEvents();
        warmup.noteInput();
    }
    EXPECT_EQ(warms, 1) << "input within the idle delay puts it off";
    ASSERT_TRUE(becomesTrueWithin([&] { return warms == 2; }));
}
