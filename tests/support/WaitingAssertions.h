#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// A state that a test waits for (a window shown, a file written, a grab taken) comes within moments
// on an idle machine: the bound only ends a test that fails, so it is wide enough for a machine
// busy with builds.
constexpr int stateBoundMs = 60000;

// Whether `condition` comes true within `timeoutMs`, asked again every moment while this process
// handles its events (its own windows keep answering a program under test meanwhile). A condition
// may ask another process: the moment between asks leaves the machine to the program under test.
inline bool becomesTrueWithin(const std::function<bool()>& condition, int timeoutMs = stateBoundMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(50);
    }
    return true;
}

// Handles the input that the X server has sent this process so far: what xdotool did before the
// call (xdotool ends once the server has taken its input) reaches the widgets, so a test can tell
// that a key or a click changed nothing. The round trip to the server does not depend on load; Qt's
// reader thread may still hand an event over just after, which can only let such a test pass.
inline void handleInputSentSoFar() {
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

// Qt's QTRY_ macros report to QtTest, which never hears back under gtest: a condition that never
// came true passed silently, after 15 s. These wait the same way (handling events, `stateBoundMs`
// unless told) and fail through gtest, returning from the function as ASSERT_ does.
#define ASSERT_EVENTUALLY_WITHIN(condition, milliseconds)                                                    \
    ASSERT_TRUE(becomesTrueWithin([&] { return bool(condition); }, milliseconds))                            \
        << "never came true: " #condition
#define ASSERT_EVENTUALLY(condition) ASSERT_EVENTUALLY_WITHIN(condition, stateBoundMs)
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                               \
    do {                                                                                                     \
        static_cast<void>(becomesTrueWithin([&] { return (actual) == (expected); }));                        \
        ASSERT_EQ(actual, expected);                                                                         \
    } while (false)
