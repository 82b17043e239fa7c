/*
 * Takes screenshots through a fake portal on a private session bus and checks the outcome for each
 * way the portal can answer. The fixture prepares a picture for the portal to hand out and points
 * TMPDIR at a folder inside its own; take() then opens a fresh bus connection for every
 * screenshot. The portal's log shows what was asked of it, and the folders show which picture
 * files were removed.
 */
#include "Platform/PortalScreenshotTool.h"
#include "support/portal/FakePortalSession.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The portal path against a fake portal of our own on a private session bus.
class PortalScreenshotToolTest : public ::testing::Test {
protected:
    // The temporary folder is one of the test's own, so that what is left there is this test's.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("temporary")));
        // QDir::tempPath() follows TMPDIR, so from here on the temporary folder is the one made
        // above.
        qputenv("TMPDIR", path("temporary").toLocal8Bit());
        // The size is what the tests look for in the result, which shows that the portal's picture
        // was really loaded.
        QImage shot(120, 80, QImage::Format_RGB32);
        shot.fill(Qt::darkCyan);
        ASSERT_TRUE(shot.save(path("shot.png")));
    }

    void TearDown() override {
        // A null value means that TMPDIR was not set before, so it is removed again rather than
        // set to an empty text.
        temporaryBefore.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temporaryBefore);
    }

    QString path(const char* name) const { return work.filePath(QLatin1String(name)); }

    QStringList portalArguments(const char* response, const QStringList& more = {}) const {
        return QStringList{QStringLiteral("--response"), QLatin1String(response),
                           QStringLiteral("--picture"),  path("shot.png"),
                           QStringLiteral("--log"),      path("portal.log")} +
               more;
    }

    // Takes one screenshot over a connection of its own. The number in the name keeps connections
    // apart, since connecting under a name still in use would return the existing one.
    ScreenshotResult take(const FakePortalSession& portal, ScreenshotRequest::Mode mode,
                          PortalScreenshotTool::Timeouts timeouts = {}) {
        const QString name = QStringLiteral("portal-test-%1").arg(++connections);
        ScreenshotResult result;
        {
            // The inner block ends the life of the tool and of this handle before the connection
            // is dropped by name below.
            QDBusConnection bus = QDBusConnection::connectToBus(portal.address(), name);
            // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
            EXPECT_TRUE(PortalScreenshotTool::isOffered(bus));
            ScreenshotRequest request;
            request.mode = mode;
            result = PortalScreenshotTool(bus, timeouts).take(request);
        }
        QDBusConnection::disconnectFromBus(name);
        return result;
    }

    QStringList portalLog() const {
        QFile log(path("portal.log"));
        return log.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    }

    // Matches only the names the fake portal's pictures are looked for under, so other temporary
    // files do not count.
    static QStringList leftInTemporaryFolder() {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("Screenshot-*.png")}, QDir::Files);
    }

    QTemporaryDir work;
    int connections = 0;
    // Read when the fixture is constructed, before SetUp() changes the variable, so it holds the
    // value to go back to.
    const QByteArray temporaryBefore = qgetenv("TMPDIR");
};

TEST_F(PortalScreenshotToolTest, EachKindReturnsThePortalsPictureAndRemovesItsTemporaryFile) {
    FakePortalSession portal(portalArguments("0"));
    ASSERT_FALSE(portal.address().isEmpty());
    for (const ScreenshotRequest::Mode mode :
         {ScreenshotRequest::Mode::screen, ScreenshotRequest::Mode::area, ScreenshotRequest::Mode::window}) {
        const ScreenshotResult result = take(portal, mode);
        ASSERT_EQ(result.status, ScreenshotResult::Status::captured) << result.error.toStdString();
        EXPECT_EQ(result.picture.size(), QSize(120, 80));
    }
    // One line for each mode in the order of the loop: screen, area, window. The same portal
    // serves all three.
    EXPECT_EQ(portalLog(), (QStringList{"interactive=false", "interactive=true", "interactive=true"}))
        << "screens are taken without asking, areas and windows with the desktop's own selection";
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
}

TEST_F(PortalScreenshotToolTest, APictureOutsideTheTemporaryFolderIsTheUsers) {
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("Pictures")));
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("tmp")));
    const QByteArray temporary = qgetenv("TMPDIR");
    // Pictures lies beside this folder and not in it, so the picture saved there is outside the
    // temporary folder and must be left alone.
    qputenv("TMPDIR", path("tmp").toLocal8Bit());
    {
        FakePortalSession portal(portalArguments("0", {QStringLiteral("--folder"), path("Pictures")}));
        EXPECT_EQ(take(portal, ScreenshotRequest::Mode::screen).status, ScreenshotResult::Status::captured);
    }
    // Goes back to the folder chosen in SetUp(); the value from before the test is restored by
    // TearDown().
    temporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temporary);
    // The one file is the portal's picture, still there although it was captured successfully.
    EXPECT_EQ(QDir(path("Pictures")).entryList(QDir::Files).size(), 1);
}

TEST_F(PortalScreenshotToolTest, CancelIsQuietRefusalIsExplainedAndSilenceEndsInTime) {
    {
        // Response 1 is the user's own cancelling, so neither an error text nor a picture comes
        // with it. Response 2 below is a refusal and has to be explained.
        FakePortalSession portal(portalArguments("1"));
        const ScreenshotResult result = take(portal, ScreenshotRequest::Mode::area);
        EXPECT_EQ(result.status, ScreenshotResult::Status::cancelled);
        EXPECT_TRUE(result.error.isEmpty());
        EXPECT_TRUE(result.picture.isNull());
    }
    {
        FakePortalSession portal(portalArguments("2"));
        const ScreenshotResult result = take(portal, ScreenshotRequest::Mode::screen);
        EXPECT_EQ(result.status, ScreenshotResult::Status::refused);
        // Only the opening sentence is compared, which leaves room for further advice after it.
        EXPECT_TRUE(result.error.startsWith(
            QStringLiteral("The desktop refused to let Vistrola take a screenshot.")));
    }
    {
        FakePortalSession portal(portalArguments("never"));
        // This portal never responds, so the limits passed here are what ends the wait.
        const ScreenshotResult result = take(portal, ScreenshotRequest::Mode::screen, {500, 300});
        EXPECT_EQ(result.status, ScreenshotResult::Status::failed);
        EXPECT_EQ(result.error, QStringLiteral("The desktop's screenshot service did not answer in time."));
        // Giving up must also close the request, or the desktop could go on with a screenshot
        // nobody is waiting for.
        EXPECT_TRUE(portalLog().contains(QStringLiteral("closed"))) << "the request is closed when given up";
    }
}

TEST(PortalScreenshotToolOffer, NoBusNoPortal) {
    const QString name = QStringLiteral("portal-test-nowhere");
    {
        QDBusConnection nowhere =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name);
        EXPECT_FALSE(PortalScreenshotTool::isOffered(nowhere));
        ScreenshotRequest request;
        // Taking a screenshot without asking isOffered() first is allowed: with no bus it reports
        // unavailable, which differs from the failed of a portal that stays silent.
        EXPECT_EQ(PortalScreenshotTool(nowhere).take(request).status, ScreenshotResult::Status::unavailable);
    }
    QDBusConnection::disconnectFromBus(name);
}

} // namespace
