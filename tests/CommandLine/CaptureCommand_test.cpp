/*
 * Runs the command's binary end to end with shell scripts in place of maim and xdotool, and checks
 * its exit status, its messages, the pictures it writes and what it leaves behind. The fixture
 * puts the scripts in a temporary folder that becomes the child's whole PATH, and environment
 * variables tell them which picture to hand over, how to behave and where to log. capture() clears
 * that log and runs the command, so log() afterwards speaks of that run alone. The portal tests
 * start from the same environment but swap the display for a fake portal on its own bus.
 */
#include "CommandLine/UsageText.h"
#include "QStringPrinting.h"
#include "VistrolaProcess.h"
#include "support/portal/FakePortalSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Stand-ins for the screenshot programs: each notes its arguments in a log, then does what the
// environment asks. The "shot" is a fixture picture copied to the path maim is given last.
const char* const fakeMaim = R"(#!/bin/sh
echo "maim $*" >> "$FAKE_LOG"
case "$FAKE_MODE" in
    cancel) echo "Selection was cancelled by keystroke or right-click." >&2; exit 1 ;;
    fail) echo "maim: Failed to grab the screen: BadMatch" >&2; exit 1 ;;
    hang) echo $$ > "$FAKE_LOG.pid"; exec /bin/sleep 600 ;;
esac
for last; do :; done
/bin/cp "$FAKE_SHOT" "$last"
)";
// It prints 4242 whatever it is asked, so a window capture has to carry that id over to maim: the
// log then reads "xdotool selectwindow", followed by "maim -i 4242 -u".
const char* const fakeXdotool = R"(#!/bin/sh
echo "xdotool $*" >> "$FAKE_LOG"
echo 4242
)";

// GoogleTest builds a new fixture for each test, so the scripts, the shot and the log start afresh
// every time. A test may therefore delete bin/maim without harming the one after it.
class CaptureCommand : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can count on the
    // scripts and shot.png being there.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("bin")));
        writeScript(path(QStringLiteral("bin/maim")), fakeMaim);
        writeScript(path(QStringLiteral("bin/xdotool")), fakeXdotool);
        // A 300 × 200 shot inside a transparent margin that the capture trims away.
        QImage shot(340, 260, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels. Without the fill the margin could hold stray
        // opaque ones, and the trimmed size would no longer be certain.
        shot.fill(Qt::transparent);
        // Rows 30 to 229 and columns 20 to 319 become opaque. That leaves 20 clear columns on
        // either side (20 + 300 + 20 = 340) and 30 clear rows above and below (30 + 200 + 30 =
        // 260).
        for (int y = 30; y < 230; ++y) {
            for (int x = 20; x < 320; ++x) {
                shot.setPixel(x, y, qRgb(10, 200, 90));
            }
        }
        ASSERT_TRUE(shot.save(path(QStringLiteral("shot.png"))));
    }

    QString path(const QString& name) const { return work.filePath(name); }

    // A display that no server answers: Qt falls back to offscreen, the fakes do not care.
    QProcessEnvironment environment(const QString& mode = QString()) const {
        QProcessEnvironment environment = commandEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":87"));
        // PATH holds this folder and nothing else, so a maim installed on the computer is not
        // found and removing the script makes the program missing. It is also why the scripts call
        // /bin/cp and /bin/sleep by their full paths.
        environment.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")));
        environment.insert(QStringLiteral("FAKE_LOG"), path(QStringLiteral("log.txt")));
        environment.insert(QStringLiteral("FAKE_SHOT"), path(QStringLiteral("shot.png")));
        // An empty mode matches no branch of the script's case, so the script goes on to copy the
        // shot.
        environment.insert(QStringLiteral("FAKE_MODE"), mode);
        return environment;
    }

    ProcessResult capture(const QStringList& arguments, const QString& mode = QString()) {
        // The scripts append to the log, so calls from an earlier run in the same test would
        // otherwise be counted again.
        QFile::remove(path(QStringLiteral("log.txt")));
        return runVistrola(runIn(work.path(), QStringList{"capture"} + arguments, environment(mode)));
    }

    // The scripts create the log with their first line, so a file that cannot be opened gives an
    // empty list, which the tests read as "no program ran". Blank entries are dropped because the
    // newline at the end would otherwise add one.
    QStringList log() const {
        QFile file(path(QStringLiteral("log.txt")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir work;
};

TEST_F(CaptureCommand, RunsTheScreenshotProgramForEachKindAndCleansUp) {
    // Each case pairs the arguments with the start of every call expected, in order. Only the
    // start is compared, since maim's line ends in a path that is not known beforehand. With no
    // kind given, the expected call is the one for an area.
    const std::pair<QStringList, QStringList> cases[] = {
        {{}, {"maim -s -u"}},
        {{"area"}, {"maim -s -u"}},
        {{"screen"}, {"maim -u"}},
        {{"window", "--keep-window-shadow"}, {"xdotool selectwindow", "maim -i 4242 -u"}},
    };
    for (const auto& [arguments, calls] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessResult result = capture(arguments + QStringList{"--raw", "-o", "s.png"});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        // The message gives the full path although -o was relative, and the size left after
        // trimming, 300×200 rather than the 340×260 of the file maim delivered.
        EXPECT_EQ(result.err, QStringLiteral("Wrote %1 — 300×200 PNG\n").arg(path(QStringLiteral("s.png"))));
        EXPECT_EQ(QImage(path(QStringLiteral("s.png"))).size(), QSize(300, 200)); // transparent edges trimmed
        const QStringList ran = log();
        // This must stop the test when it fails: the loop below indexes the calls that ran by the
        // number expected.
        ASSERT_EQ(ran.size(), calls.size());
        for (qsizetype index = 0; index < calls.size(); ++index) {
            EXPECT_TRUE(ran.at(index).startsWith(calls.at(index))) << ran.at(index).toStdString();
        }
        // The shot went to a private folder that is gone now.
        const QString shotPath = ran.last().section(QLatin1Char(' '), -1);
        // The path is taken from the last logged line as whatever follows its last space, so this
        // works only while the temporary folder's own path contains none.
        EXPECT_TRUE(QFileInfo(shotPath).fileName().startsWith(QStringLiteral("vistrola-cli-")));
        EXPECT_FALSE(QFileInfo::exists(shotPath));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(shotPath).path()));
    }
}

TEST_F(CaptureCommand, AStopSignalEndsTheSelectionAndRemovesThePrivateFolder) {
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("tmp")));
    QProcessEnvironment hanging = environment(QStringLiteral("hang"));
    // With a temporary folder of its own, the command's private folder is the only one to be
    // counted there, whatever else runs on the computer.
    hanging.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    const QString pidFile = path(QStringLiteral("log.txt.pid"));
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        // The id from the signal before must go, or the wait below would end at once with the
        // number of a process that has already finished.
        QFile::remove(pidFile);
        QProcess vistrola;
        vistrola.setProcessEnvironment(hanging);
        vistrola.setWorkingDirectory(work.path());
        vistrola.start(QStringLiteral(VISTROLA_BINARY), {"capture", "area", "--raw", "-o", "s.png"});
        // The selection is under way once the stand-in has noted its process id.
        QFile noted(pidFile);
        // Waits at most 600 × 100 ms, one minute. The size is tested too because the shell creates
        // the file before it writes the id. On success the file stays open for the read below;
        // after a timeout it is closed, the read gives nothing and the id becomes 0.
        for (int tries = 0; tries < 600 && !(noted.open(QIODevice::ReadOnly) && noted.size() > 0); ++tries) {
            noted.close();
            QThread::msleep(100);
        }
        const qint64 selection = noted.readAll().trimmed().toLongLong();
        // The script replaces itself through exec, so the id it noted is that of the running
        // sleep. Zero has to be ruled out because kill() takes it for a whole process group, not
        // for one process.
        ASSERT_GT(selection, 0);
        // Seeing the private folder now is what gives the later check its meaning: an empty tmp
        // would prove nothing had the folder never been made.
        ASSERT_EQ(QDir(path(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

        ::kill(pid_t(vistrola.processId()), signal);
        ASSERT_TRUE(vistrola.waitForFinished(60000));
        EXPECT_EQ(vistrola.exitStatus(), QProcess::CrashExit); // ended by the signal, as asked
        // Signal 0 delivers nothing and only asks whether the process exists, so a result other
        // than 0 means that it is gone.
        EXPECT_NE(::kill(pid_t(selection), 0), 0) << "the selection is still running";
        EXPECT_TRUE(QDir(path(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("s.png"))));
    }
}

TEST_F(CaptureCommand, MountsTheShotOnACanvasWithTheComposeOptions) {
    const ProcessResult result = capture(
        {"screen", "-s", "1", "--frame", "macos", "--text", "Look", "--no-shadow", "-o", "c.png", "--quiet"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QImage canvas(path(QStringLiteral("c.png")));
    // The width may be just the shot with 56 on either side, 300 + 112 = 412. The height has to
    // exceed 200 + 112 = 312, so the frame or the text must have added rows.
    EXPECT_GT(canvas.width(), 300 + 2 * 56 - 1);
    EXPECT_GT(canvas.height(), 200 + 2 * 56);

    // The browser's bar comes above the shot, never over it: its 200 rows show.
    const ProcessResult framed =
        capture({"screen", "-s", "1", "-b", "none", "--frame", "browser", "-o", "f.png", "--quiet"});
    ASSERT_EQ(framed.status, 0) << framed.err.toStdString();
    // The loop reads each line as QRgb values, which needs 32 bits a pixel whatever format the PNG
    // was decoded to.
    const QImage browser = QImage(path(QStringLiteral("f.png"))).convertToFormat(QImage::Format_ARGB32);
    int rows = 0;
    for (int y = 0; y < browser.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(browser.constScanLine(y));
        // A row counts as part of the shot when at least 150 pixels, half of its 300, have exactly
        // the shot's colour. Rows that lose a few pixels at the corners still count, while rows of
        // the bar do not.
        rows += std::count(line, line + browser.width(), qRgb(10, 200, 90)) >= 150 ? 1 : 0;
    }
    EXPECT_NEAR(rows, 200, 2); // the bar ends between two rows of pixels

    const ProcessResult fixed =
        capture({"screen", "-s", "1", "-b", "none", "--canvas", "Square", "--save", "c.vistrola", "-o", "-"});
    ASSERT_EQ(fixed.status, 0) << fixed.err.toStdString();
    // The picture goes to standard output, so no "Wrote" line is expected, and the note about the
    // canvas file is all that the error stream may hold.
    EXPECT_EQ(fixed.err, QStringLiteral("Saved c.vistrola\n"));
    EXPECT_EQ(fixed.picture().size(), QSize(1080, 1080));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("c.vistrola"))));

    // With --raw the canvas options are not read at all.
    const ProcessResult raw = capture({"screen", "--raw", "--size", "bogus", "--save", "x", "-o", "-"});
    // Without --raw the same "--size bogus" ends with status 2, so status 0 shows that it was
    // skipped.
    EXPECT_EQ(raw.status, 0);
    EXPECT_EQ(raw.picture().size(), QSize(300, 200));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x"))));
}

TEST_F(CaptureCommand, ChecksEveryOptionBeforeTheShot) {
    // Some values are refused although they look usable: "inf" is not accepted as a number, and
    // 4000 is one but exceeds 3600. The two --raw cases show that the format and the quality are
    // still checked for a bare shot.
    const std::pair<QStringList, QString> cases[] = {
        {{"region"}, "vistrola: capture: “region” is not one of area, window, screen.\n"},
        {{"screen", "--delay", "inf"}, "vistrola: --delay: “inf” is not a number.\n"},
        {{"screen", "--delay", "4000"}, "vistrola: --delay: “4000” is not a number of seconds up to 3600.\n"},
        {{"screen", "--size", "bogus"},
         "vistrola: --size: “bogus” is not one of WIDTHxHEIGHT, e.g. 1600x900.\n"},
        {{"screen", "--crop", "1,1,1"},
         "vistrola: --crop: “1,1,1” is not one of four fractions of the picture, x,y,width,height — e.g. "
         "0,0,0.5,1.\n"},
        {{"screen", "--frame", "tv"},
         "vistrola: --frame: “tv” is not one of none, macos, browser, iphone, macbook.\n"},
        {{"screen", "--layout", "pile"},
         "vistrola: --layout: “pile” is not one of grid, row, column, beforeAfter.\n"},
        {{"screen", "--text", "x", "--text-style", "serif"},
         "vistrola: --text-style: “serif” is not one of sticker, rounded, handwriting, monospace.\n"},
        {{"screen", "--raw", "-f", "bmp"}, "vistrola: --format: “bmp” is not one of png, jpg, webp, pdf.\n"},
        {{"screen", "--raw", "--quality", "best"}, "vistrola: --quality: “best” is not a number.\n"},
        {{"screen", "-s", "big", "-o", "x.png"}, "vistrola: --scale: “big” is not a number.\n"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessResult result = capture(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, message);
        EXPECT_TRUE(log().isEmpty()) << "the screenshot was taken";
    }
    const ProcessResult background = capture({"screen", "-b", "nope", "-o", "x.png"});
    EXPECT_EQ(background.status, 2);
    EXPECT_TRUE(log().isEmpty());
    const ProcessResult sameFile = capture({"screen", "--save", "x.png", "-o", "x.png"});
    EXPECT_EQ(sameFile.status, 2);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(CaptureCommand, TellsACancelFromAFailure) {
    const ProcessResult cancelled = capture({"area", "-o", "x.png"}, QStringLiteral("cancel"));
    EXPECT_EQ(cancelled.status, 130);
    EXPECT_EQ(cancelled.err, QStringLiteral("vistrola: Capture cancelled.\n"));

    const ProcessResult failed = capture({"screen", "-o", "x.png"}, QStringLiteral("fail"));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              QStringLiteral("vistrola: maim failed: maim: Failed to grab the screen: BadMatch\n"));

    // This comes last because the script is not written again within the test.
    QFile::remove(path(QStringLiteral("bin/maim")));
    const ProcessResult missing = capture({"screen", "-o", "x.png"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              QStringLiteral("vistrola: Capturing needs maim, which is not installed. Install the "
                             "package “maim” and try again.\n"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.png"))));
}

// On Wayland the desktop's screenshot portal takes the shot (here a fake one on a private bus),
// and a refusal is a failure that says so.
TEST_F(CaptureCommand, TakesTheScreenThroughThePortalOnWayland) {
    for (const char* response : {"0", "2"}) {
        SCOPED_TRACE(response);
        FakePortalSession portal({"--response", response, "--picture", path(QStringLiteral("shot.png"))});
        ASSERT_FALSE(portal.address().isEmpty());
        QProcessEnvironment portalEnvironment = environment();
        // environment() has set DISPLAY, which must go so that Wayland is the only display on
        // offer.
        portalEnvironment.remove(QStringLiteral("DISPLAY"));
        portalEnvironment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-vistrola-test"));
        portalEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), portal.address());
        // A picture left by another round must not pass for the result of this one.
        QFile::remove(path(QStringLiteral("s.png")));
        const ProcessResult result =
            runVistrola(runIn(work.path(), {"capture", "screen", "--raw", "-o", "s.png"}, portalEnvironment));
        // The loop variable is a char pointer, and comparing it directly would compare addresses
        // rather than text.
        if (QLatin1String(response) == QLatin1String("0")) {
            ASSERT_EQ(result.status, 0) << result.err.toStdString();
            EXPECT_EQ(QImage(path(QStringLiteral("s.png"))).size(), QSize(300, 200));
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(result.err.startsWith(QStringLiteral("vistrola: The desktop refused")))
                << result.err.toStdString();
        }
        // These runs bypass capture(), so the log is not cleared between rounds and a call in
        // either one would show up here.
        EXPECT_TRUE(log().isEmpty()) << "no screenshot program runs where the portal answers";
    }
}

// The portal decides what a window capture holds: asked to keep the shadow, the command says once
// that it cannot, and takes the shot.
TEST_F(CaptureCommand, SaysOnceThatThePortalCannotKeepAWindowShadow) {
    FakePortalSession portal({"--response", "0", "--picture", path(QStringLiteral("shot.png"))});
    ASSERT_FALSE(portal.address().isEmpty());
    QProcessEnvironment portalEnvironment = environment();
    portalEnvironment.remove(QStringLiteral("DISPLAY"));
    portalEnvironment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-vistrola-test"));
    portalEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), portal.address());
    const ProcessResult kept =
        runVistrola(runIn(work.path(), {"capture", "window", "--keep-window-shadow", "--raw", "-o", "w.png"},
                          portalEnvironment));
    ASSERT_EQ(kept.status, 0) << kept.err.toStdString();
    EXPECT_EQ(QImage(path(QStringLiteral("w.png"))).size(), QSize(300, 200));
    EXPECT_EQ(kept.err.count(QStringLiteral("--keep-window-shadow has no effect here")), 1)
        << kept.err.toStdString();
    // The same portal and environment without the option: the notice must depend on the option
    // alone.
    const ProcessResult plain =
        runVistrola(runIn(work.path(), {"capture", "window", "--raw", "-o", "p.png"}, portalEnvironment));
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_FALSE(plain.err.contains(QStringLiteral("window-shadow"))) << plain.err.toStdString();
}

TEST_F(CaptureCommand, WaitsTheWholeSecondsOfTheDelay) {
    QElapsedTimer clock;
    clock.start();
    const ProcessResult result = capture({"screen", "--delay", "1.9", "--raw", "-o", "s.png"});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // Only a lower bound can be checked, as starting the process adds time of its own. A delay of
    // 1.9 must take at least 1000 ms.
    EXPECT_GE(clock.elapsed(), 1000);
}

} // namespace
