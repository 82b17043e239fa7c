/*
 * Takes captures from request to delivery while time is moved by hand, so that waits can be
 * checked to the millisecond. The fixture puts a script named maim on the search path, draws the
 * picture for its shots and builds a flow over fakes. runCapture then leads one capture through
 * its waits and checks when the shot is asked for and when the picture is read. Tests set
 * preferences and fake answers first, run captures, and then look at the canvas, clipboard, toast,
 * recent captures and desktop. These objects last for the whole test, so counts and canvas
 * contents build up from one capture to the next.
 */
#include "Capture/CaptureFlow.h"
#include "Capture/RecentCaptures.h"
#include "Capture/ToastHUD.h"
#include "CaptureFakes.h"
#include "Document/Document/CanvasDocument.h"
#include "Platform/FakeClipboard.h"
#include "Platform/Preferences.h"
#include "support/FakeViewTimers.h"
#include "support/WaitingAssertions.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the real screenshot tool against a fake maim on the search path, with a hand-stepped clock
// for the flow's waits and fakes for the desktop, the clipboard and the quick-share panel.
class CaptureFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        // Preferences are one store for the whole process, so values left by another test would
        // steer this one. TearDown empties it too, for the tests that follow.
        Preferences::shared().clear();
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("bin")));
        ASSERT_TRUE(writeExecutable(path("bin/maim"), fakeMaimScript()));
        // A 300 × 200 shot in a transparent margin that the capture trims away.
        QImage shot(340, 260, QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        // The opaque block spans x 20 to 319 and y 30 to 229. Trimming therefore leaves 340 - 2 ×
        // 20 = 300 by 260 - 2 × 30 = 200 pixels, the size that later checks look for.
        for (int y = 30; y < 230; ++y) {
            for (int x = 20; x < 320; ++x) {
                shot.setPixel(x, y, qRgb(10, 200, 90));
            }
        }
        ASSERT_TRUE(shot.save(path("shot.png")));
        // The environment belongs to the whole process, so the old values are kept before they are
        // overwritten. qgetenv gives a null array for a variable that is not set, which TearDown
        // relies on.
        saved[0] = qgetenv("PATH");
        saved[1] = qgetenv("DISPLAY");
        saved[2] = qgetenv("WAYLAND_DISPLAY");
        // The search path is replaced, not extended. A real maim on the machine cannot be picked
        // up in place of the script, and deleting the script leaves no maim to find.
        qputenv("PATH", path("bin").toLocal8Bit());
        // DISPLAY is set and WAYLAND_DISPLAY is not, so the environment describes an X11 session
        // even when the tests are started under Wayland.
        qputenv("DISPLAY", ":93");
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("FAKE_LOG", path("log.txt").toLocal8Bit());
        qputenv("FAKE_SHOT", path("shot.png").toLocal8Bit());
        // TearDown leaves the mode as the last test set it, so it is set afresh here; otherwise
        // "fail" from one test would carry over into the next.
        qputenv("FAKE_MODE", "");

        recents = std::make_unique<RecentCaptures>(path("recent"));
        toast = std::make_unique<ToastHUD>(clock.factory());
        // The flow comes last because it is handed the raw toast pointer, and its recent-captures
        // function dereferences a pointer that has to be filled by the time it is called.
        makeFlow(tool);
    }

    // A flow over `screenshots`, with the test's fakes and clock.
    void makeFlow(ScreenshotTool& screenshots) {
        // The flow borrows what it is given, so the tool passed in has to stay alive while the
        // flow is used. Waits run on the fake clock, but dates come from the real one. A second
        // call destroys the earlier flow, so spies have to be connected after it.
        flow = std::make_unique<CaptureFlow>(CaptureFlow::Services{
            &screenshots, &clipboard, toast.get(), [this]() -> RecentCaptures& { return *recents; },
            clock.factory(), [] { return QDateTime::currentDateTime(); }});
        flow->setDocument(&document);
        flow->setDesktop(&desktop);
        // The callback reports whether it replaced anything: false leaves an empty canvas as it
        // is, and true means that a canvas with elements gave way to a new one.
        flow->setFreshCanvas([this] {
            if (document.elements().isEmpty()) {
                return false;
            }
            document.newCanvas();
            return true;
        });
    }

    void TearDown() override {
        // The flow goes first, while the objects it points to are alive and the environment is
        // still the test's own.
        flow.reset();
        qputenv("PATH", saved[0]);
        // A null saved value means that the variable did not exist before, so it is removed again
        // rather than left behind as an empty one.
        saved[1].isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", saved[1]);
        if (!saved[2].isNull()) {
            qputenv("WAYLAND_DISPLAY", saved[2]);
        }
        Preferences::shared().clear();
    }

    QString path(const char* name) const { return work.filePath(QLatin1String(name)); }
    void set(const char* key, const QVariant& value) {
        Preferences::shared().setValue(QLatin1String(key), value);
    }

    // What maim was run with, one line per run, the output path shown as OUT.
    QStringList maimRuns() const {
        QFile log(path("log.txt"));
        // No log file means that the program has not run since the log was last removed, so the
        // answer is an empty list and not a failure.
        if (!log.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList runs;
        for (const QString& line :
             QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The last word is taken to be the output path, so "-s -u /tmp/a.png" becomes "-s -u
            // OUT". This holds only while the path contains no space.
            QStringList words = line.split(QLatin1Char(' '));
            words.last() = QStringLiteral("OUT");
            runs.append(words.join(QLatin1Char(' ')));
        }
        return runs;
    }

    // Steps the clock until the flow asks for the shot, then lets the program answer and steps
    // through the read wait; fails when the request is not at `requestAtMs`.
    void runCapture(CaptureKind kind, CaptureOrigin origin, long requestAtMs) {
        // The spies are new for each call, so the counts below cover this one capture even in a
        // test that runs several.
        QSignalSpy requested(flow.get(), &CaptureFlow::screenshotRequested);
        QSignalSpy returned(flow.get(), &CaptureFlow::screenshotReturned);
        QSignalSpy finished(flow.get(), &CaptureFlow::captureFinished);
        flow->capture(kind, origin);
        // A fatal assertion leaves only this helper. After a failure here the calling test still
        // goes on with its own checks.
        ASSERT_TRUE(flow->isCapturing());
        // Stopping 1 ms short and then stepping 1 ms pins the moment down: for 200, there must be
        // no request at 199 and exactly one at 200.
        clock.advance(requestAtMs - 1);
        ASSERT_EQ(requested.count(), 0) << "asked for the shot before " << requestAtMs << " ms";
        clock.advance(1);
        ASSERT_EQ(requested.count(), 1) << "not asked for the shot at " << requestAtMs << " ms";
        // The program runs in real time and not on the fake clock, so its answer is waited for.
        // The read wait is counted from that answer, which keeps the next two steps exact.
        ASSERT_EVENTUALLY_EQ(returned.count(), 1);
        clock.advance(CaptureFlow::waitAfterToolMs - 1);
        ASSERT_EQ(finished.count(), 0) << "the picture is read 0.12 s after the program ends";
        clock.advance(1);
        ASSERT_EQ(finished.count(), 1);
        // Both the flow and the document must drop their capturing state however the capture
        // ended. A flow that stayed busy would ignore the next request.
        ASSERT_FALSE(flow->isCapturing());
        ASSERT_FALSE(document.isCapturing());
    }

    // Members are destroyed in reverse order, so the flow goes before everything it borrows and
    // the temporary folder is removed last.
    QTemporaryDir work;
    // The old PATH, DISPLAY and WAYLAND_DISPLAY, in that order.
    QByteArray saved[3];
    FakeClock clock;
    DesktopScreenshotTool tool;
    FakeClipboard clipboard;
    FakeCaptureDesktop desktop;
    CanvasDocument document;
    std::unique_ptr<RecentCaptures> recents;
    std::unique_ptr<ToastHUD> toast;
    std::unique_ptr<CaptureFlow> flow;
};

TEST_F(CaptureFlowTest, EachKindRunsTheProgramWithItsArgumentsAfterItsWaits) {
    // pick is the answer the fake picker gives, requestAtMs counts from the call to capture, and
    // countdown lists the numbers the desktop should have shown.
    struct Case {
        const char* name;
        CaptureKind kind;
        int hiddenWindows;
        int screens;
        int delay;
        std::optional<CaptureTarget> pick;
        long requestAtMs;
        const char* arguments;
        QList<int> countdown;
    };
    const CaptureTarget window{CaptureTarget::Kind::window, 4242, {}};
    const CaptureTarget display{CaptureTarget::Kind::display, 0, QStringLiteral("HDMI-1")};
    // The display starts at x 1920 so that its case also proves the offset: 1280 by 1024 at (1920,
    // 0) has to reach the program as 1280x1024+1920+0.
    desktop.screenGeometries.insert(QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024));
    // The times are sums: 200 ms if a window was hidden or 50 if none was, 100 more after a pick,
    // and for a delayed screen shot the countdown plus another 200. One screen with 2 s gives 200
    // + 2000 + 200 = 2400, and the picked display with 1 s gives 50 + 100 + 1000 + 200 = 1350.
    const Case cases[] = {
        {"area, a window hidden", CaptureKind::area, 1, 1, 0, {}, 200, "-s -u OUT", {}},
        {"area, nothing hidden", CaptureKind::area, 0, 1, 0, {}, 50, "-s -u OUT", {}},
        {"window: no countdown whatever the delay",
         CaptureKind::window,
         1,
         1,
         3,
         window,
         300,
         "-i 4242 -u OUT",
         {}},
        {"one screen, no delay", CaptureKind::screen, 1, 1, 0, {}, 200, "-u OUT", {}},
        {"one screen, 2 s", CaptureKind::screen, 1, 1, 2, {}, 200 + 2000 + 200, "-u OUT", {2, 1}},
        {"picked display, 1 s",
         CaptureKind::screen,
         0,
         2,
         1,
         display,
         50 + 100 + 1000 + 200,
         "-g 1280x1024+1920+0 -u OUT",
         {1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The log and the countdown list start empty for each case. The picker's records and the
        // canvas are left to add up, because the checks after the loop look at all cases together.
        QFile::remove(path("log.txt"));
        desktop.windowsToHide = test.hiddenWindows;
        desktop.screens = test.screens;
        desktop.pickerAnswer = test.pick;
        desktop.countdownShown.clear();
        set("vistrola.capture.delay", test.delay);
        runCapture(test.kind, CaptureOrigin::canvas, test.requestAtMs);
        EXPECT_EQ(maimRuns(), QStringList{QLatin1String(test.arguments)});
        EXPECT_EQ(desktop.countdownShown, test.countdown);
    }
    // Only two of the six cases bring up the picker: the window one and the one with two screens.
    // With a single screen there is nothing to choose.
    EXPECT_EQ(desktop.pickerModes, (QList<PickerMode>{PickerMode::window, PickerMode::display}));
    EXPECT_EQ(desktop.pickerExcludesOwnApp, (QList<bool>{true, true}));
    // Every capture here went onto the canvas, trimmed to the shot.
    ASSERT_EQ(document.elements().size(), std::size(cases));
    EXPECT_EQ(recents->entries().size(), qsizetype(std::size(cases)));
    // The stored file measures 300 × 200 and not the 340 × 260 of the raw shot, so the margin is
    // already gone from what is kept.
    QImage kept(recents->entries().first().path);
    EXPECT_EQ(kept.size(), QSize(300, 200));
}

// One global destination and two overrides cover all three kinds: area has no key of its own and
// gets the clipboard, window has "file" and screen has "quickShare". Switching the timestamp off
// makes the file names predictable.
TEST_F(CaptureFlowTest, DeliversWhereThePreferencesSayPerKind) {
    FakeQuickShare quickShare;
    flow->setQuickShare(&quickShare);
    set("vistrola.export.folder", "custom");
    set("vistrola.export.customFolder", work.path());
    set("vistrola.export.baseName", "Shot");
    set("vistrola.export.timestamp", false);
    set("vistrola.capture.destination", "clipboard");
    set("vistrola.capture.destination.window", "file");
    set("vistrola.capture.destination.screen", "quickShare");
    desktop.pickerAnswer = CaptureTarget{CaptureTarget::Kind::window, 7, {}};

    // Area follows the global destination: the clipboard only, quietly.
    runCapture(CaptureKind::area, CaptureOrigin::newProject, 200);
    EXPECT_EQ(clipboard.read().image.size(), QSize(300, 200));
    EXPECT_TRUE(document.elements().isEmpty());
    EXPECT_FALSE(toast->isVisible());

    // Window goes to a file; a second one takes the next number. A link at a name, even one to
    // nothing, is passed by, never written through.
    ASSERT_TRUE(QFile::link(path("nowhere.png"), path("Shot 2.png")));
    // The first capture takes "Shot.png". The second finds that name in use and the link at "Shot
    // 2.png", so it ends up at "Shot 3.png". QFile::exists follows links and reports false for one
    // that leads nowhere, so it cannot be the only test for a free name.
    runCapture(CaptureKind::window, CaptureOrigin::newProject, 300);
    runCapture(CaptureKind::window, CaptureOrigin::newProject, 300);
    EXPECT_TRUE(QFile::exists(path("Shot.png")));
    EXPECT_FALSE(QFile::exists(path("nowhere.png")));
    EXPECT_TRUE(QFile::exists(path("Shot 3.png")));
    // The expected path goes through homeRelativePath as well, so the check holds whether or not
    // the temporary folder lies under home.
    EXPECT_EQ(toast->message().text,
              QStringLiteral("Saved to ") + homeRelativePath(path("Shot 3.png"), QDir::homePath()));
    EXPECT_EQ(toast->message().actionTitle, QStringLiteral("Reveal"));

    // Screen goes to quick share; its delete removes the kept capture.
    runCapture(CaptureKind::screen, CaptureOrigin::newProject, 200);
    ASSERT_EQ(quickShare.shown.size(), 1);
    // One area, two window and one screen capture have run by now, and all four count, although
    // only the last one went to the panel.
    EXPECT_EQ(quickShare.dismissed, 4) << "every capture dismisses the panel first";
    ASSERT_EQ(recents->entries().size(), 4);
    // The path is copied before the delete, since the entry is gone afterwards and could no longer
    // say which file to look for.
    const QString newest = recents->entries().first().path;
    ASSERT_TRUE(quickShare.deleteCapture);
    quickShare.deleteCapture();
    EXPECT_FALSE(QFile::exists(newest));
    EXPECT_EQ(recents->entries().size(), 3);

    // "Add to This Canvas" ignores the preferences.
    runCapture(CaptureKind::screen, CaptureOrigin::canvas, 200);
    EXPECT_EQ(document.elements().size(), 1);
    // Five captures have run, and each one brought the windows back with false. A cancelled
    // capture passes true instead.
    EXPECT_EQ(desktop.restores, (QList<bool>(5, false)));
}

TEST_F(CaptureFlowTest, TheWindowShadowSwitchReachesTheScreenshotRequest) {
    desktop.pickerAnswer = CaptureTarget{CaptureTarget::Kind::window, 7, {}};
    for (const bool keep : {false, true}) {
        set("vistrola.capture.windowShadow", keep);
        // The spy is made anew in each turn, so first() is this turn's request. The flow itself is
        // not rebuilt, which shows that the switch is read for each capture.
        QSignalSpy requested(flow.get(), &CaptureFlow::screenshotRequested);
        runCapture(CaptureKind::window, CaptureOrigin::canvas, 300);
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.first().first().value<ScreenshotRequest>().keepWindowShadow, keep);
    }
}

TEST_F(CaptureFlowTest, ANewCanvasIsExplainedOnceAndUndoneInOneStep) {
    set("vistrola.capture.autoCopy", false);
    // Each shot that lands on an empty canvas is said to be all it holds; one added beside others is not.
    QSignalSpy alone(flow.get(), &CaptureFlow::capturePlacedAlone);
    // On an empty canvas the shot is placed without a reset and, without copying, with no toast.
    runCapture(CaptureKind::area, CaptureOrigin::newProject, 200);
    ASSERT_EQ(document.elements().size(), 1);
    EXPECT_FALSE(toast->isVisible());
    EXPECT_EQ(desktop.editorShown, 1);

    runCapture(CaptureKind::area, CaptureOrigin::newProject, 200);
    ASSERT_EQ(document.elements().size(), 1) << "the canvas with the first shot was replaced";
    // All shots have the same pixels, so the element ids are what tells the captures apart in the
    // undo checks below.
    const QUuid second = document.elements().first().id;
    EXPECT_EQ(toast->message().text, QStringLiteral("New canvas \u2014 Ctrl+Z brings the last one back"));
    EXPECT_EQ(toast->message().symbol, QStringLiteral("rectangle.badge.plus"));
    EXPECT_EQ(document.undoMenuTitle(), QStringLiteral("Undo Capture on a New Canvas"));
    EXPECT_TRUE(document.selectedIDs().isEmpty());

    set("vistrola.capture.autoCopy", true);
    runCapture(CaptureKind::area, CaptureOrigin::newProject, 200);
    EXPECT_EQ(toast->message().text, QStringLiteral("Captured \u2014 copied to clipboard"))
        << "the new-canvas toast comes once per run";
    // The first two captures ran with copying off, so the single write belongs to the third.
    EXPECT_EQ(clipboard.writes(), 1);
    const QUuid third = document.elements().first().id;
    EXPECT_EQ(alone.count(), 3);
    runCapture(CaptureKind::area, CaptureOrigin::canvas, 200);
    EXPECT_EQ(document.elements().size(), 2) << "origin canvas adds";
    EXPECT_EQ(alone.count(), 3);
    // The first undo removes the shot added beside the third. The second has to take back the
    // third shot and its new canvas together; if those were two steps, the canvas would be empty
    // here instead of holding the second shot.
    document.undo();
    document.undo();
    ASSERT_EQ(document.elements().size(), 1);
    EXPECT_NE(document.elements().first().id, third);
    EXPECT_EQ(document.elements().first().id, second) << "one undo brings the canvas before back";
}

TEST_F(CaptureFlowTest, CancelIsSilentAndFailuresSayWhy) {
    // Cancelled: no picture, no message, the windows come back with the front one active.
    qputenv("FAKE_MODE", "cancel");
    // runCapture still applies in full: a cancelled or failed capture goes through the same waits
    // and also ends with captureFinished.
    runCapture(CaptureKind::area, CaptureOrigin::newProject, 200);
    EXPECT_TRUE(document.elements().isEmpty());
    EXPECT_FALSE(toast->isVisible());
    EXPECT_TRUE(desktop.alerts.isEmpty());
    EXPECT_EQ(desktop.restores, QList<bool>{true});

    // A failing program: its own words in the toast.
    qputenv("FAKE_MODE", "fail");
    runCapture(CaptureKind::screen, CaptureOrigin::newProject, 200);
    EXPECT_TRUE(document.elements().isEmpty());
    ASSERT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->message().text,
              QStringLiteral("maim failed: maim: Failed to grab the screen: BadMatch"));
    EXPECT_EQ(toast->message().symbol, QStringLiteral("exclamationmark.triangle.fill"));

    // A missing program: the alert that the capture could not start, naming the package.
    QFile::remove(path("bin/maim"));
    runCapture(CaptureKind::area, CaptureOrigin::newProject, 200);
    ASSERT_EQ(desktop.alerts.size(), 1);
    EXPECT_TRUE(desktop.alerts.first().startsWith(QStringLiteral("Couldn\u2019t start screen capture: ")));
    EXPECT_TRUE(desktop.alerts.first().contains(QStringLiteral("“maim”")));
    // None of the three outcomes, cancelled, failed or not started, leaves an entry among the
    // recent captures.
    EXPECT_TRUE(recents->entries().isEmpty());
}

// The desktop's refusal (the portal's answer on Wayland) brings up the card that says where to allow it.
TEST_F(CaptureFlowTest, ARefusalShowsThePermissionCard) {
    // This tool gives the refusal itself and runs no program, so the test needs neither Wayland
    // nor a portal.
    struct RefusingTool : ScreenshotTool {
        ScreenshotResult take(const ScreenshotRequest&) override {
            return {ScreenshotResult::Status::refused, {}, QStringLiteral("refused")};
        }
    } refusing;
    // The flow has to be swapped before runCapture, which connects its spies to whichever flow is
    // current.
    makeFlow(refusing);
    runCapture(CaptureKind::screen, CaptureOrigin::newProject, 200);
    EXPECT_EQ(desktop.permissionCards, 1);
    EXPECT_FALSE(toast->isVisible());
    EXPECT_TRUE(document.elements().isEmpty());
}

TEST_F(CaptureFlowTest, OneCaptureAtATimeAndAPickedDisplayMustStillBeThere) {
    desktop.screens = 2;
    desktop.pickerAnswer = CaptureTarget{CaptureTarget::Kind::display, 0, QStringLiteral("DP-9")};
    QSignalSpy finished(flow.get(), &CaptureFlow::captureFinished);
    // With two screens the flow has to ask which one to take. runCapture does not fit here, as it
    // insists on a screenshot request and this capture ends before making one.
    flow->capture(CaptureKind::screen, CaptureOrigin::newProject);
    // The first capture is still in its waits. Had this call been queued or started, a second
    // finish or a run of maim would show up below.
    flow->capture(CaptureKind::area, CaptureOrigin::newProject);
    // The 200 ms after hiding windows and the 100 ms after the pick bring the flow to the point
    // where it needs the display. This test never gave "DP-9" a geometry, so the capture stops
    // there.
    clock.advance(200 + 100);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(desktop.pickerModes.size(), 1) << "the second request was ignored";
    EXPECT_TRUE(maimRuns().isEmpty()) << "no other display is taken in place of a missing one";
    EXPECT_EQ(toast->message().text, QStringLiteral("The display “DP-9” is no longer connected."));

    // A cancelled pick ends the capture with nothing.
    desktop.pickerAnswer.reset();
    flow->capture(CaptureKind::window, CaptureOrigin::newProject);
    // A cancelled pick ends the capture by 200 ms, without the 100 ms that follow a real choice.
    // The spy spans both captures, hence the count of 2.
    clock.advance(200);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_FALSE(flow->isCapturing());
}

} // namespace
