#include "Platform/SessionEndSignals.h"
#include "Platform/StopSignals.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QList>
#include <csignal>
#include <gtest/gtest.h>

// A stop by the session reaches the event loop instead of ending the process, also when a capture
// under way noted it first; a signal the program was told to ignore stays ignored.
TEST(SessionEndSignals, TermAndHangUpReachTheEventLoop) {
    for (const bool duringCapture : {false, true}) {
        SCOPED_TRACE(duringCapture ? "during a capture" : "at rest");
        for (const int signal : {SIGTERM, SIGHUP}) {
            SessionEndSignals sessionEnd;
            QList<int> requested;
            QObject::connect(&sessionEnd, &SessionEndSignals::requested,
                             [&requested](int number) { requested.append(number); });
            if (duringCapture) {
                StopSignals stop;
                std::raise(signal);
                EXPECT_EQ(stop.caught(), signal);
                stop.stopNow();
            } else {
                std::raise(signal);
            }
            ASSERT_EVENTUALLY_EQ(requested, QList<int>{signal});
        }
    }
}

TEST(SessionEndSignals, AnIgnoredSignalStaysIgnored) {
    const auto previous = std::signal(SIGHUP, SIG_IGN);
    {
        SessionEndSignals sessionEnd;
        bool requested = false;
        QObject::connect(&sessionEnd, &SessionEndSignals::requested, [&requested] { requested = true; });
        std::raise(SIGHUP);
        QCoreApplication::processEvents();
        EXPECT_FALSE(requested);
        EXPECT_EQ(std::signal(SIGHUP, SIG_IGN), SIG_IGN);
    }
    std::signal(SIGHUP, previous);
}
