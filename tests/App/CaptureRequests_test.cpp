#include "App/CaptureRequests.h"
#include "support/WaitingAssertions.h"
#include "support/portal/FakePortalSession.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

namespace {

TEST(CaptureRequests, TheBoundCommandNamesItsKind) {
    EXPECT_EQ(CaptureRequests::requestedKind({"vistrola", "--capture=window"}), CaptureKind::window);
    EXPECT_EQ(CaptureRequests::requestedKind({"vistrola", "shot.png"}), std::nullopt);
    EXPECT_EQ(CaptureRequests::requestedKind({"vistrola", "--capture=Window"}), std::nullopt);
    EXPECT_EQ(CaptureRequests::bindingCommand(CaptureKind::screen),
              QStringLiteral("vistrola --capture=screen"));
}

// A second program asks the running one over a private session bus; unknown kinds are ignored.
TEST(CaptureRequests, TheRunningProgramBeginsTheCaptureItIsAskedFor) {
    FakePortalSession session({});
    ASSERT_FALSE(session.address().isEmpty());
    QList<CaptureKind> begun;
    {
        QDBusConnection running = QDBusConnection::connectToBus(session.address(), QStringLiteral("running"));
        QDBusConnection second = QDBusConnection::connectToBus(session.address(), QStringLiteral("second"));
        EXPECT_FALSE(CaptureRequests::askRunningProgram(CaptureKind::area, second)) << "nobody runs yet";
        QObject owner;
        ASSERT_TRUE(CaptureRequests::serve(
            &owner, [&begun](CaptureKind kind) { begun.append(kind); }, running));
        EXPECT_TRUE(CaptureRequests::askRunningProgram(CaptureKind::screen, second));
        ASSERT_EVENTUALLY_EQ(begun, QList<CaptureKind>{CaptureKind::screen});
        QObject another;
        EXPECT_FALSE(CaptureRequests::serve(
            &another, [](CaptureKind) {}, second))
            << "one program holds the name";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("running"));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

} // namespace
