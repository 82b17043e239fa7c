/*
 * Runs one canvas through a captured, a cancelled and a failed screenshot in turn, with a scripted
 * tool in place of a real one. Each round sets the tool's result, starts a capture and then waits,
 * because capturing goes on after the call returns. The element count carries over between rounds,
 * so it stays at 1 once the first shot is placed.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/EditorCapture.h"
#include "support/WaitingAssertions.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ScriptedScreenshotTool : public ScreenshotTool {
public:
    ScreenshotResult take(const ScreenshotRequest& request) override {
        modes.append(request.mode);
        return result;
    }
    // Must be set before a capture starts, since take returns whatever it holds at that moment.
    ScreenshotResult result;
    QList<ScreenshotRequest::Mode> modes;
};

TEST(EditorCapture, PlacesTheShotAndTellsFailuresOneCaptureAtATime) {
    CanvasDocument document;
    ScriptedScreenshotTool tool;
    EditorCapture capture(document, tool);
    QSignalSpy failures(&capture, &EditorCapture::failed);

    tool.result.status = ScreenshotResult::Status::captured;
    tool.result.picture = QImage(300, 200, QImage::Format_RGB32);
    tool.result.picture.fill(Qt::green);
    EXPECT_TRUE(capture.capture(ScreenshotRequest::Mode::window));
    EXPECT_TRUE(document.isCapturing());
    EXPECT_FALSE(capture.capture(ScreenshotRequest::Mode::screen)) << "a second capture waits for the first";
    ASSERT_EVENTUALLY(!document.isCapturing());
    EXPECT_EQ(document.elements().size(), 1);
    // One entry: the refused screen request never reached the tool.
    EXPECT_EQ(tool.modes, QList<ScreenshotRequest::Mode>{ScreenshotRequest::Mode::window});

    tool.result = ScreenshotResult{ScreenshotResult::Status::cancelled, QImage(), QString()};
    capture.capture(ScreenshotRequest::Mode::area);
    ASSERT_EVENTUALLY(!document.isCapturing());
    // Still the first round's picture; cancelling adds nothing and counts as no failure.
    EXPECT_EQ(document.elements().size(), 1);
    EXPECT_EQ(failures.count(), 0);

    tool.result =
        ScreenshotResult{ScreenshotResult::Status::failed, QImage(), QStringLiteral("maim is missing")};
    capture.capture(ScreenshotRequest::Mode::area);
    ASSERT_EVENTUALLY_EQ(failures.count(), 1);
    EXPECT_EQ(failures.first().first().toString(), QStringLiteral("maim is missing"));
    EXPECT_EQ(document.elements().size(), 1);
}

} // namespace
