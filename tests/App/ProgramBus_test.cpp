/*
 * Checks how a second start of the program passes its command line to the one already running.
 * LaunchRequest turns arguments into paths and a capture kind, ProgramBus::handOver sends them
 * over D-Bus, and the ProgramBusService that claimed the bus first passes them on to the callbacks
 * given by setRequests. The fixture plays both programs in one process, with two named connections
 * to a private bus. A recorder logs what the running side was asked to do, while the HandOver
 * result shows what the later start learns.
 */
#include "App/ProgramBus.h"
#include "Document/PngFixtures.h"
#include "support/WaitingAssertions.h"
#include "support/portal/FakePortalSession.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What the running program was asked to do, in order.
struct ProgramBusRecorder {
    // One entry per request: the verb, then bare file names joined by commas, as in "refuse
    // missing.png,notes.txt". Folders are dropped because the temporary folder has a different
    // path on each run.
    QStringList log;

    // The callbacks point back to this recorder, so it has to be alive whenever the service calls
    // them.
    ProgramRequests requests() {
        const auto note = [this](const char* request) {
            return [this, request](const QStringList& paths) {
                QStringList names;
                for (const QString& path : paths) {
                    names.append(QFileInfo(path).fileName());
                }
                log.append(QLatin1String(request) + names.join(QLatin1Char(',')));
            };
        };
        return {
            [this] { log.append(QStringLiteral("activate")); }, note("open "),
            [this](CaptureKind kind) { log.append(QStringLiteral("capture ") + captureKindRawValue(kind)); },
            note("refuse ")};
    }
};

// A running program and a later start on one private session bus.
class ProgramBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both connections were already made from this address when the fixture was constructed,
        // so an empty one ends the test here and not in a later, less clear failure.
        ASSERT_FALSE(m_session.address().isEmpty());
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(m_folder.filePath(QStringLiteral("shot one.png"))));
        QFile text(m_folder.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
        // Pictures by their header that cannot be opened.
        for (const auto& [name, bytes] : {std::pair{"cut.png", pngCutShort()},
                                          std::pair{"vast.png", pngClaimingSize(QSize(60000, 60000))},
                                          std::pair{"lying.png", pngClaimingSize(QSize(400, 300))}}) {
            QFile file(m_folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }
    // Qt keeps connections by name, and connecting under a name in use returns the existing one.
    // Without this the next test would get connections to the bus of the previous one.
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("running"));
        QDBusConnection::disconnectFromBus(QStringLiteral("later"));
    }
    QString path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    // The program name comes first, as in a real argument list, and relative names are resolved
    // against the temporary folder, so "shot one.png" means the file written in SetUp.
    LaunchRequest launch(const QStringList& arguments) const {
        return LaunchRequest::fromArguments(QStringList{QStringLiteral("vistrola")} + arguments,
                                            m_folder.path());
    }

    // Has to stay above the two connections: members are initialised in the order of their
    // declaration, and both connections need the session's address.
    FakePortalSession m_session{{}};
    QTemporaryDir m_folder;
    QDBusConnection m_running = QDBusConnection::connectToBus(m_session.address(), QStringLiteral("running"));
    QDBusConnection m_later = QDBusConnection::connectToBus(m_session.address(), QStringLiteral("later"));
};

} // namespace

// Relative names are joined to the given folder and tidied, so "../up/b.png" leaves Pictures and
// lands in its sibling "up". The file address loses its scheme and its %20 becomes a space, while
// the web address, the style option and the program name yield no path.
TEST(LaunchRequest, TakesLocalFilesAsAbsolutePathsAndLeavesOptionsAndAddressesOut) {
    const LaunchRequest request = LaunchRequest::fromArguments(
        {"vistrola", "shot.png", "--capture=area", "../up/b.png", "/abs/c.png",
         "file:///tmp/with%20space.png", "https://example.invalid/x.png", "-style=fusion"},
        QStringLiteral("/home/ann/Pictures"));
    EXPECT_EQ(request.paths, (QStringList{"/home/ann/Pictures/shot.png", "/home/ann/up/b.png", "/abs/c.png",
                                          "/tmp/with space.png"}));
    EXPECT_EQ(request.capture, CaptureKind::area);
}

TEST_F(ProgramBusTest, ALaterStartHandsItsRequestToTheRunningProgram) {
    EXPECT_FALSE(ProgramBus::handOver(launch({}), m_later).answered) << "nobody runs yet";
    ProgramBusService running;
    ASSERT_EQ(running.claim(m_running), ProgramBusService::Claim::owned);
    // Two services on separate connections stand for two programs, since the bus gives the name to
    // one connection at a time.
    ProgramBusService later;
    ASSERT_EQ(later.claim(m_later), ProgramBusService::Claim::heldByAnother);
    ProgramBusRecorder recorder;
    running.setRequests(recorder.requests());

    // Each pair holds the arguments of the later start and the log they must lead to. One start
    // can cause two entries, the open request coming before the refusal.
    const std::pair<QStringList, QStringList> cases[] = {
        {{}, {"activate"}},
        {{"shot one.png"}, {"open shot one.png"}},
        // What reads is opened, and the rest is no error for the later start: the editor names it.
        {{"notes.txt", "missing.png", "shot one.png"}, {"open shot one.png", "refuse notes.txt,missing.png"}},
        // A picture that opens beside ones that do not: it is added, the editor names the others.
        {{"cut.png", "shot one.png", "vast.png"}, {"open cut.png,shot one.png,vast.png"}},
        {{"--capture=window"}, {"capture window"}},
    };
    for (const auto& [arguments, done] : cases) {
        recorder.log.clear();
        const ProgramBus::HandOver handOver = ProgramBus::handOver(launch(arguments), m_later);
        EXPECT_TRUE(handOver.answered) << done.join(u';').toStdString();
        EXPECT_EQ(handOver.refusal, QString()) << done.join(u';').toStdString();
        ASSERT_EVENTUALLY_EQ(recorder.log, done);
    }
}

TEST_F(ProgramBusTest, FilesWithNothingToOpenAreRefusedToTheLaterStartAndNamedInTheEditor) {
    ProgramBusService running;
    ASSERT_EQ(running.claim(m_running), ProgramBusService::Claim::owned);
    // The log is not cleared between the four starts, so the expected list below is their sum: one
    // entry for each of the first three and two for the last, which mixes picture headers with a
    // text file.
    ProgramBusRecorder recorder;
    running.setRequests(recorder.requests());
    // Damaged, too large or lying pictures read as pictures by their header, yet none opens.
    for (const QStringList& arguments :
         {QStringList{"notes.txt"}, QStringList{"missing.png", "notes.txt"}, QStringList{"cut.png"},
          QStringList{"vast.png", "lying.png", "notes.txt"}}) {
        const ProgramBus::HandOver handOver = ProgramBus::handOver(launch(arguments), m_later);
        // A refusal still counts as an answer. This keeps "the running program said no" apart from
        // "nobody is running", where answered is false.
        EXPECT_TRUE(handOver.answered) << arguments.join(u' ').toStdString();
        EXPECT_EQ(handOver.refusal, QStringLiteral("Vistrola could not read an image from the selection."))
            << arguments.join(u' ').toStdString();
    }
    // What reads as a picture by its header goes to the editor, whose intake names why it does not
    // open; for the rest the editor is only asked to say why.
    ASSERT_EVENTUALLY_EQ(recorder.log,
                         (QStringList{"refuse notes.txt", "refuse missing.png,notes.txt", "open cut.png",
                                      "open vast.png,lying.png", "refuse notes.txt"}));
}

TEST_F(ProgramBusTest, RequestsBeforeTheEditorIsReadyWaitForIt) {
    ProgramBusService running;
    ASSERT_EQ(running.claim(m_running), ProgramBusService::Claim::owned);
    // The name is claimed but no callbacks are set, so both requests are answered at once and
    // held. setRequests then delivers them in the order they came.
    EXPECT_TRUE(ProgramBus::handOver(launch({"shot one.png"}), m_later).answered);
    EXPECT_TRUE(ProgramBus::handOver(launch({}), m_later).answered);
    ProgramBusRecorder recorder;
    running.setRequests(recorder.requests());
    ASSERT_EVENTUALLY_EQ(recorder.log, (QStringList{"open shot one.png", "activate"}));
}

TEST(ProgramBus, WithoutASessionBusEveryStartRunsOnItsOwn) {
    // No socket exists at this path, so the connection never opens and claim has to report noBus
    // instead of ownership.
    QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    ProgramBusService program;
    EXPECT_EQ(program.claim(none), ProgramBusService::Claim::noBus);
    EXPECT_FALSE(ProgramBus::handOver(LaunchRequest{}, none).answered);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}
