/*
 * Follows image jobs from the menu item that starts them to the progress badge and the item that
 * cancels them. The engines wait at a gate that the fixture holds, so a started job stays
 * unfinished while a test reads the menu and the badge. The state travels through the document,
 * whose job status the menu items and badges show.
 */
#include "Capture/ToastHUD.h"
#include "Capture/Widgets/ToolbarDragHandle.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Recognition/GatedImageEngines.h"
#include "Editor/Widgets/Window/EditorActionBinder.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowImageJobs.h"
#include "Editor/Widgets/Workspace/ProgressBadge.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Platform/Preferences.h"
#include "support/WaitingAssertions.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class EditorWindowImageJobsTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::shared().clear(); }
    void TearDown() override {
        // Opening the gate lets the held engines run to their end, and the wait makes sure that no
        // job is still pending when the window, toasts and document are destroyed.
        gate->open = true;
        ASSERT_EVENTUALLY(imageJobs.jobs().pendingCount() == 0);
    }

    // The picture items of the Edit menu a person sees now, with their tooltips.
    QStringList shownPictureItems() {
        // Applies the current document state to the actions now, so the list does not depend on
        // when a queued refresh runs.
        window.actionBinder().refresh();
        QStringList shown;
        for (const QAction* action : window.menu(QStringLiteral("Edit"))->actions()) {
            // The filter goes by the action's id and not its text. Leaving out the first letter in
            // "ancel" matches ids with either "cancel" or "Cancel" in them.
            const QString id = action->objectName();
            if (action->isVisible() && !action->isSeparator() &&
                (id.contains(QStringLiteral("image.upscale")) || id.contains(QStringLiteral("ancel")) ||
                 id.contains(QStringLiteral("image.removeBackground")))) {
                shown.append(
                    action->text() +
                    (action->isEnabled() ? QStringLiteral(" | on | ") : QStringLiteral(" | off | ")) +
                    action->toolTip());
            }
        }
        return shown;
    }

    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    ToastHUD toasts;
    // Shared by the fixture and the engines, and declared before the jobs because they are built
    // with it.
    std::shared_ptr<EngineGate> gate = std::make_shared<EngineGate>();
    EditorWindow window{document};
    EditorWindowImageJobs imageJobs{window, prompts, gatedEngines(gate), toasts};
};

} // namespace

TEST_F(EditorWindowImageJobsTest, TheEditMenuAndTheBadgeFollowARunningJob) {
    const QString upscaleHelp = QStringLiteral("Increase the capture\u2019s resolution on this computer");
    const QString removalHelp = QStringLiteral("Remove the image background on this computer");
    document.addImage(filledPicture(QSize(400, 300), Qt::gray));
    EXPECT_EQ(shownPictureItems(), QStringList({QStringLiteral("Upscale 4\u00D7 | on | ") + upscaleHelp,
                                                QStringLiteral("Remove Background | on | ") + removalHelp}));

    // The gate stays shut in this test, so the job can't finish between the trigger and the
    // checks.
    window.actionBinder().action(QStringLiteral("image.removeBackground"))->trigger();
    // One running job turns both picture commands off, not just its own. The cancel item repeats
    // its text as the tooltip because Qt falls back to the text when no tooltip is set.
    EXPECT_EQ(shownPictureItems(),
              QStringList({QStringLiteral("Upscale 4\u00D7 | off | ") + upscaleHelp,
                           QStringLiteral("Remove Background | off | ") + removalHelp,
                           QStringLiteral("Cancel Background Removal | on | Cancel Background Removal")}));
    const ProgressBadge& badge = imageJobs.badge(ImageJob::backgroundRemoval);
    EXPECT_FALSE(badge.isHidden());
    EXPECT_EQ(badge.text(), QStringLiteral("Removing background\u2026"));
    EXPECT_TRUE(imageJobs.badge(ImageJob::upscale).isHidden());

    // The engine is still held at the gate here, so cancelling has to clear the status and hide
    // the badge without waiting for it to return.
    badge.findChild<QPushButton*>(QStringLiteral("badge.cancel"))->click();
    EXPECT_TRUE(badge.isHidden());
    EXPECT_FALSE(document.backgroundRemovalStatus().has_value());
    EXPECT_EQ(shownPictureItems().size(), 2);
}

TEST_F(EditorWindowImageJobsTest, APictureTooLargeToUpscaleSaysSoUnderTheItem) {
    const QString reason =
        QStringLiteral("Requires a supported source image no larger than 1920 \u00D7 1920 pixels.");
    // One side over the limit is enough: 2400 is above 1920 although 1200 is below it.
    document.addImage(filledPicture(QSize(2400, 1200), Qt::gray));
    const QStringList shown = shownPictureItems();
    // The third line is the reason itself, shown as a disabled item between the two commands,
    // besides being the tooltip of the upscale item.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("Upscale 4\u00D7 | off | ") + reason);
    EXPECT_TRUE(shown[1].startsWith(reason + QStringLiteral(" | off")));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Remove Background | on")));
}

// The badge stands centred above the "Drag me" handle and never over it, and keeps there as its
// text grows and the window narrows.
TEST_F(EditorWindowImageJobsTest, TheBadgeStandsAboveTheDragHandle) {
    document.addImage(filledPicture(QSize(400, 300), Qt::gray));
    window.resize(700, 500);
    window.show();
    window.actionBinder().refresh();
    window.actionBinder().action(QStringLiteral("image.upscale"))->trigger();
    const ProgressBadge& badge = imageJobs.badge(ImageJob::upscale);
    ASSERT_EVENTUALLY(badge.isVisible());
    const auto* handle = window.workspace().findChild<ToolbarDragHandle*>();
    ASSERT_TRUE(handle);
    for (const int width : {700, 420}) {
        window.resize(width, 500);
        // Reports a new text under the id of the running job, which exists because the gate still
        // holds it. The badge then has to find its place again for both the new text and the new
        // window width.
        document.updateJobStatus([](JobStatus& jobs) {
            jobs.report(ImageJob::upscale, *jobs.jobID(ImageJob::upscale),
                        QStringLiteral("Upscaling 4\u00D7\u2026"));
        });
        // Delivers the posted layout and resize events, so the geometry read below belongs to the
        // new width.
        QCoreApplication::sendPostedEvents();
        const int room = ProgressBadge::shadowRoom;
        // The badge's widget is larger than what is drawn, with room for a shadow on each side,
        // and the handle may lie under that margin. Only the capsule inside it counts.
        const QRect capsule = badge.geometry().adjusted(room, room, -room, -room);
        EXPECT_LT(capsule.bottom(), handle->geometry().top()) << width;
        // Whole-number halving can drop half a pixel on either side, hence the tolerance of one.
        EXPECT_NEAR(capsule.center().x(), window.workspace().width() / 2, 1) << width;
    }
}
