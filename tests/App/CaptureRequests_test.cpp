/*
 * Checks how a capture request travels from the command line to a running program. The first tests
 * parse argument lists into a kind or an error message, with no bus involved. The last one puts
 * two connections on one private bus: one claims the program's role and registers handlers, the
 * other asks it for a capture, and the kind must arrive in the handler.
 */
#include "App/CaptureRequests.h"
#include "App/ProgramBus.h"
#include "Capture/CaptureBindingCommand.h"
#include "support/WaitingAssertions.h"
#include "support/portal/FakePortalSession.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

namespace {

TEST(CaptureRequests, TheBoundCommandNamesItsKind) {
    // Kinds match by exact case, and a plain file name is no request. Both give nullopt here, so
    // requestError is what tells a mistyped kind from no request.
    EXPECT_EQ(CaptureRequests::requestedKind({"vistrola", "--capture=window"}), CaptureKind::window);
    EXPECT_EQ(CaptureRequests::requestedKind({"vistrola", "shot.png"}), std::nullopt);
    EXPECT_EQ(CaptureRequests::requestedKind({"vistrola", "--capture=Window"}), std::nullopt);
    EXPECT_EQ(captureBindingCommand(CaptureKind::screen), QStringLiteral("vistrola --capture=screen"));
}

TEST(CaptureRequests, AnUnknownKindIsAnErrorNamingTheAcceptedOnes) {
    // An empty error means the arguments are acceptable, also when a file follows the kind.
    // "--capture=" is reported as an unknown kind with nothing between the quotes, "--capture"
    // alone as a missing one.
    const std::pair<QStringList, QString> cases[] = {
        {{"vistrola"}, {}},
        {{"vistrola", "--capture=area", "shot.png"}, {}},
        {{"vistrola", "--capture=bogus"},
         "unknown capture kind \u201Cbogus\u201D: use --capture=area, --capture=window or --capture=screen"},
        {{"vistrola", "--capture=Window"},
         "unknown capture kind \u201CWindow\u201D: use --capture=area, --capture=window or --capture=screen"},
        {{"vistrola", "--capture="},
         "unknown capture kind \u201C\u201D: use --capture=area, --capture=window or --capture=screen"},
        {{"vistrola", "--capture"},
         "--capture needs a kind: use --capture=area, --capture=window or --capture=screen"},
    };
    for (const auto& [arguments, error] : cases) {
        EXPECT_EQ(CaptureRequests::requestError(arguments), error) << arguments.join(u' ').toStdString();
    }
}

// A second program asks the running one over a private session bus; unknown kinds are ignored.
TEST(CaptureRequests, TheRunningProgramBeginsTheCaptureItIsAskedFor) {
    FakePortalSession session({});
    ASSERT_FALSE(session.address().isEmpty());
    // Declared outside the block so that it outlives the service whose handler holds a reference
    // to it.
    QList<CaptureKind> begun;
    {
        QDBusConnection running = QDBusConnection::connectToBus(session.address(), QStringLiteral("running"));
        QDBusConnection second = QDBusConnection::connectToBus(session.address(), QStringLiteral("second"));
        // Asked before anyone has claimed the role, so the answer must be false; the same call
        // succeeds once the handlers are set.
        EXPECT_FALSE(CaptureRequests::askRunningProgram(CaptureKind::area, second)) << "nobody runs yet";
        ProgramBusService program;
        ASSERT_EQ(program.claim(running), ProgramBusService::Claim::owned);
        program.setRequests({[] {}, [](const QStringList&) {},
                             [&begun](CaptureKind kind) { begun.append(kind); }, [](const QStringList&) {}});
        EXPECT_TRUE(CaptureRequests::askRunningProgram(CaptureKind::screen, second));
        ASSERT_EVENTUALLY_EQ(begun, QList<CaptureKind>{CaptureKind::screen});
    }
    // Qt keeps named connections open until they are disconnected by name, and the block above has
    // already released the service and both connection objects.
    QDBusConnection::disconnectFromBus(QStringLiteral("running"));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

} // namespace
