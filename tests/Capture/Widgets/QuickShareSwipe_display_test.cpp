/*
 * Shows a captured picture in the shared panel, puts the pointer on its card and clicks four wheel
 * buttons in turn through xdotool. A fresh recorder on the window collects the moves of each
 * click, and the card must be back at its first position before the next one. The window has to be
 * exposed before its position is read.
 */
#include "Capture/ThumbnailMotion.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "support/ProgramUnderTest.h"
#include "support/WaitingAssertions.h"

#include <QMoveEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Every place the window is moved to.
class MoveRecorder : public QObject {
public:
    explicit MoveRecorder(QWidget& window) { window.installEventFilter(this); }
    // Returns false so that the window still handles its own events; the recorder only listens.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            positions.append(static_cast<QMoveEvent*>(event)->pos());
        }
        return false;
    }
    QList<QPoint> positions;
};

// A mouse's sideways wheel (buttons 6 and 7) has no gesture phases: each notch moves the card a
// little and lets it spring home, where it stays; the upright wheel never moves it.
TEST(QuickShareSwipe, ASidewaysWheelNudgesTheCardAndItSpringsHome) {
    QuickSharePanel& panel = QuickSharePanel::shared();
    QImage capture(800, 500, QImage::Format_RGB32);
    capture.fill(QColor(40, 120, 200));
    panel.show(capture);
    QWidget* card = panel.window();
    ASSERT_TRUE(card);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card, stateBoundMs));
    const QPoint home = card->pos();
    const QPoint centre = card->geometry().center();
    runXTool(QStringLiteral("xdotool"),
             {"mousemove", QString::number(centre.x()), QString::number(centre.y())});

    const struct {
        const char* button;
        bool moves;
    } wheels[] = {{"5", false}, {"4", false}, {"6", true}, {"7", true}};
    for (const auto& wheel : wheels) {
        SCOPED_TRACE(wheel.button);
        MoveRecorder recorder(*card);
        runXTool(QStringLiteral("xdotool"), {"click", wheel.button});
        if (wheel.moves) {
            // The click comes from another process, so its effect has to be waited for.
            ASSERT_EVENTUALLY(!recorder.positions.isEmpty());
            EXPECT_NE(recorder.positions.first().x(), home.x());
            EXPECT_EQ(recorder.positions.first().y(), home.y());
            ASSERT_EVENTUALLY(panel.motion() && !panel.motion()->isActive());
        } else {
            // An upright wheel leaves no move to wait for. Without this step the checks below
            // could pass merely because the click had not arrived yet.
            handleInputSentSoFar();
            EXPECT_FALSE(panel.motion() && panel.motion()->isActive());
            EXPECT_TRUE(recorder.positions.isEmpty());
        }
        EXPECT_EQ(card->pos(), home);
        EXPECT_TRUE(panel.isShown());
    }
    panel.dismiss();
}

} // namespace
