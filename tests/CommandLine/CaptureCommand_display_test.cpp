#include "QStringPrinting.h"
#include "VistrolaProcess.h"
#include "support/GrabProbe.h"
#include "support/ProgramUnderTest.h"
#include "support/ScreenColor.h"
#include "support/ShadowedWindow.h"
#include "support/ShapeUpdates.h"
#include "support/WaitingAssertions.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Real screenshots of this test's own X server with maim, slop and xdotool, the selections made
// by xdotool playing the user.

namespace {

const QColor windowColor(250, 20, 140);

// One thing the user does through xdotool, and what they wait to see before the next.
struct UserStep {
    QStringList xdotool;
    std::function<bool()> thenSees = [] { return true; };
};

// The outline the area picker draws on the screen: the shape of slop's window. Until a drag it
// outlines the window under the pointer, or covers the screen (no outline) where there is none.
QRect pickerSelection() {
    const QRegularExpressionMatch window =
        QRegularExpression(QStringLiteral("(0x[0-9a-f]+) .*\\(\"slop\" \"slop\"\\)"))
            .match(runXTool(QStringLiteral("xwininfo"), {"-root", "-tree"}));
    if (!window.hasMatch()) {
        return {};
    }
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("Window shape extents:\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"))
            .match(runXTool(QStringLiteral("xwininfo"), {"-id", window.captured(1), "-shape"}));
    if (!extents.hasMatch()) {
        return {};
    }
    const QRect shape(extents.captured(3).toInt(), extents.captured(4).toInt(), extents.captured(1).toInt(),
                      extents.captured(2).toInt());
    return shape.width() >= 1920 ? QRect() : shape;
}

// Whether the picker shows the selection dragged from one corner to the other: its outline holds
// both and reaches no further than its border beyond them. The outline of the window under the
// pointer, which holds the corners too, and a drag that set off elsewhere do not pass.
std::function<bool()> pickerShowsSelection(QPoint from, QPoint to) {
    return [from, to] {
        const QRect dragged = QRect(from, to).normalized();
        const QRect shown = pickerSelection();
        const int border = 3;
        return shown.contains(dragged) && dragged.adjusted(-border, -border, border, border).contains(shown);
    };
}

// The passes of the area picker's loop that set its outline after some input before it knows the
// picker has taken that input in: the first may have read its input just before the input came,
// the second waits on the server after it, so the third has read it.
constexpr int pickerPassesToTakeInInput = 3;

class Swatch : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), windowColor); }
};

class CaptureOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        swatch.setGeometry(100, 120, 400, 300);
        swatch.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch, stateBoundMs));
        ASSERT_TRUE(QTest::qWaitFor([] { return screenColorAt(QPoint(300, 270)) == windowColor; }, 60000))
            << "the window never showed on the screen";
    }

    QString path(const QString& name) const { return work.filePath(name); }

    // Starts the command and, once its picker has taken over the pointer, plays `user` one step at a
    // time, each once the picker has taken in the step before and shows it; then waits for the
    // command to end and plays `afterwards`. The area picker starts a drag where the pointer is when
    // it takes in the press, not where the press was: a move before then would shift the drag.
    ProcessResult captureWhile(const QStringList& arguments, const QList<UserStep>& user,
                               const QList<QStringList>& afterwards = {}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Its own temporary folder, which other tests running beside this one never touch.
        QDir(work.path()).mkdir(QStringLiteral("tmp"));
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work.path());
        process.start(QStringLiteral(VISTROLA_BINARY), QStringList{"capture"} + arguments);
        EXPECT_TRUE(process.waitForStarted());
        const auto ended = [&process] { return process.state() == QProcess::NotRunning; };
        if (!user.isEmpty()) {
            EXPECT_TRUE(becomesTrueWithin([&] { return ended() || pointerIsGrabbed(); }))
                << "the picker never took the pointer";
        }
        // The area picker's outline window is there before it takes the pointer; the window picker
        // has none and reads the click from the event itself.
        ShapeUpdates areaPicker;
        for (const UserStep& step : user) {
            const std::string stepText = "xdotool " + step.xdotool.join(QLatin1Char(' ')).toStdString();
            QProcess::execute(QStringLiteral("xdotool"), step.xdotool);
            if (areaPicker.watch("slop")) {
                areaPicker.countFromNow();
                EXPECT_TRUE(becomesTrueWithin([&] {
                    return ended() || areaPicker.count() >= pickerPassesToTakeInInput;
                })) << "the picker never took in "
                    << stepText;
            }
            EXPECT_TRUE(becomesTrueWithin([&] { return ended() || step.thenSees(); }))
                << "the picker never showed the result of " << stepText;
        }
        EXPECT_TRUE(ended() || process.waitForFinished(120000)) << "capture did not finish";
        for (const QStringList& step : afterwards) {
            QProcess::execute(QStringLiteral("xdotool"), step);
        }
        ProcessResult result;
        result.status = process.exitCode();
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QTemporaryDir work;
    Swatch swatch;
};

TEST_F(CaptureOnDisplay, TakesTheWholeScreen) {
    const ProcessResult raw = captureWhile({"screen", "--raw", "-o", "s.png", "--quiet"}, {});
    ASSERT_EQ(raw.status, 0) << raw.err.toStdString();
    const QImage screen(path(QStringLiteral("s.png")));
    EXPECT_EQ(screen.size(), QSize(1920, 1080));
    EXPECT_EQ(screen.pixelColor(300, 270), windowColor);

    // Mounted on a canvas: the shot shrinks into the default canvas, then the canvas hugs it.
    const ProcessResult mounted = captureWhile({"screen", "-s", "1", "-o", "c.png"}, {});
    ASSERT_EQ(mounted.status, 0) << mounted.err.toStdString();
    EXPECT_TRUE(mounted.err.startsWith(QStringLiteral("Wrote ") + path(QStringLiteral("c.png")) +
                                       QStringLiteral(" — ")));
    const QImage canvas(path(QStringLiteral("c.png")));
    EXPECT_EQ(canvas.width(), 720 + 2 * 56);
    EXPECT_EQ(canvas.height(), 405 + 2 * 56);
}

TEST_F(CaptureOnDisplay, TakesTheWindowTheUserClicks) {
    const ProcessResult result =
        captureWhile({"window", "--raw", "-o", "w.png"}, {{{"mousemove", "300", "270"}}, {{"click", "1"}}});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QImage window(path(QStringLiteral("w.png")));
    EXPECT_EQ(window.size(), QSize(400, 300));
    EXPECT_EQ(window.pixelColor(200, 150), windowColor);
}

TEST_F(CaptureOnDisplay, AWindowThatDrawsItsOwnShadowLosesItUnlessAskedToKeepIt) {
    ShadowedWindow window;
    ASSERT_TRUE(window.showAt(QRect(700, 200, 360, 240)));
    const QList<UserStep> clickIt{{{"mousemove", "880", "320"}}, {{"click", "1"}}};

    const ProcessResult trimmed = captureWhile({"window", "--raw", "-o", "t.png"}, clickIt);
    ASSERT_EQ(trimmed.status, 0) << trimmed.err.toStdString();
    const QImage frame(path(QStringLiteral("t.png")));
    EXPECT_EQ(frame.size(), QSize(360 - 20 - 24, 240 - 12 - 32));
    EXPECT_EQ(frame.pixelColor(0, 0), ShadowedWindow::frameColor);

    const ProcessResult kept =
        captureWhile({"window", "--keep-window-shadow", "--raw", "-o", "k.png"}, clickIt);
    ASSERT_EQ(kept.status, 0) << kept.err.toStdString();
    const QImage whole(path(QStringLiteral("k.png")));
    EXPECT_EQ(whole.size(), QSize(360, 240));
    EXPECT_EQ(whole.pixelColor(0, 0), ShadowedWindow::shadowColor);
    // X11 honours the option: nothing is said about it.
    EXPECT_FALSE(kept.err.contains(QStringLiteral("keep-window-shadow")));
}

TEST_F(CaptureOnDisplay, TakesTheAreaTheUserDrags) {
    const QPoint from(150, 160);
    const QPoint via(250, 230);
    const QPoint to(350, 310);
    const auto at = [](QPoint point) {
        return QStringList{QString::number(point.x()), QString::number(point.y())};
    };
    const ProcessResult result = captureWhile(
        {"area", "--raw", "-o", "-"}, {{QStringList{"mousemove"} + at(from)},
                                       {{"mousedown", "1"}},
                                       {QStringList{"mousemove"} + at(via), pickerShowsSelection(from, via)},
                                       {QStringList{"mousemove"} + at(to), pickerShowsSelection(from, to)},
                                       {{"mouseup", "1"}}});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QImage area = result.picture();
    EXPECT_NEAR(area.width(), 200, 2);
    EXPECT_NEAR(area.height(), 150, 2);
    EXPECT_EQ(area.pixelColor(area.width() / 2, area.height() / 2), windowColor);
}

TEST_F(CaptureOnDisplay, EscapeCancelsTheSelection) {
    // The picker looks at the keys held down: Escape stays down until the command has ended.
    const ProcessResult result =
        captureWhile({"area", "-o", "x.png"}, {{{"keydown", "Escape"}}}, {{"keyup", "Escape"}});
    EXPECT_EQ(result.status, 130);
    EXPECT_EQ(result.err, QStringLiteral("vistrola: Capture cancelled.\n"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.png"))));
    // Nothing of the shot is left in the temporary folder.
    EXPECT_EQ(QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(CaptureOnDisplay, CopiesThePictureToTheClipboardThatOutlivesTheCommand) {
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path(QStringLiteral("a.png"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const ProcessResult composed = runVistrola(runIn(
        work.path(), {"compose", "a.png", "-s", "1", "--copy", "-o", "out.jpg", "--quiet"}, environment));
    ASSERT_EQ(composed.status, 0) << composed.err.toStdString();

    QProcess paste;
    paste.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-target", "image/png", "-out"});
    ASSERT_TRUE(paste.waitForFinished(10000));
    const QImage copied = QImage::fromData(paste.readAllStandardOutput(), "PNG");
    EXPECT_EQ(copied.size(), QImage(path(QStringLiteral("out.jpg"))).size());
    EXPECT_EQ(copied.size(), QSize(352, 272));
}

} // namespace
