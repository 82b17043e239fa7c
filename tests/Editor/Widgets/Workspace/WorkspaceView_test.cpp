#include "Capture/Widgets/ToolbarDragHandle.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/View/CanvasChromeState.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Workspace/FloatingControls.h"
#include "Editor/Widgets/Workspace/NoticePanel.h"
#include "Editor/Widgets/Workspace/ProgressBadge.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Settings/ShortcutStore.h"
#include "support/WaitingAssertions.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A panel as large as it asks to be, standing in for the style bar and the bars of the column.
class Panel : public QWidget {
public:
    explicit Panel(QSize size) : m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

// The notice's own plate, without the room its widget keeps for the shadow.
QRect plate(const QWidget& notice) {
    constexpr int room = NoticePanel::shadowRoom;
    return notice.geometry().adjusted(room, room - 4, -room, -room - 4);
}

struct Area {
    QSize size;
    // Whether the column has room for all its rows: then the notice also keeps clear of the bar.
    bool roomy;
};

// Two notices in the canvas area stand on one rounded plate in the column of panels, clear of the
// style bar at the top, of the tip bar in the column, and of the drag handle and the floating
// controls at the bottom, whatever the size of the area.
TEST(WorkspaceColumn, ANoticeStandsInTheColumnClearOfEveryOtherPanel) {
    const Area areas[] = {{{1120, 620}, true}, {{808, 620}, true}, {{1920, 1000}, true}, {{808, 240}, false}};
    for (const Area& area : areas) {
        SCOPED_TRACE(testing::Message() << area.size.width() << "x" << area.size.height());
        CanvasDocument document;
        EditorViewport viewport(document);
        PictureIntake intake(document);
        WorkspaceView workspace(document, viewport, intake, CanvasChromeState::shared(),
                                CanvasReadout::shared(), ShortcutStore::shared());
        auto* styleBar = new Panel(QSize(640, 60));
        workspace.setStyleBar(styleBar);
        auto* tipBar = new Panel(QSize(420, 52));
        workspace.addBottomBar(tipBar);
        auto* notice = new NoticePanel;
        workspace.setNotice(notice);
        notice->post(QStringLiteral("Not a picture: notes.txt"));
        notice->post(QStringLiteral("Your last session was kept."));
        workspace.resize(area.size);
        workspace.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace, stateBoundMs));

        ASSERT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->parentWidget(), &workspace);
        const QRect noticePlate = plate(*notice);
        EXPECT_TRUE(workspace.rect().contains(noticePlate));
        EXPECT_FALSE(noticePlate.intersects(styleBar->geometry()));
        const auto* handle = workspace.findChild<ToolbarDragHandle*>();
        ASSERT_NE(handle, nullptr);
        EXPECT_FALSE(noticePlate.intersects(handle->geometry()));
        EXPECT_FALSE(noticePlate.intersects(workspace.floatingControls().geometry()));
        if (area.roomy) {
            EXPECT_LT(noticePlate.bottom(), tipBar->geometry().top()) << "the notice tops the column";
            EXPECT_NEAR(noticePlate.center().x(), workspace.width() / 2, 1);
        }
    }
}

// A notice repeated while it shows is not said twice; once gone, the next notice starts afresh
// rather than below the old text.
TEST(WorkspaceColumn, ANoticeThatWentAwayLeavesNoTextBehind) {
    NoticePanel notice;
    notice.post(QStringLiteral("Not a picture: notes.txt"));
    notice.post(QStringLiteral("Not a picture: notes.txt"));
    EXPECT_EQ(notice.text(), QStringLiteral("Not a picture: notes.txt"));
    notice.hide();
    notice.post(QStringLiteral("No such files: a.png"));
    EXPECT_EQ(notice.text(), QStringLiteral("No such files: a.png"));
}

// Work going on ("Removing background…") shows its badge at the top centre under the style bar,
// a second one below it; the tip bar and the rest of the column under the canvas stay where they
// were, so the tip never rises over the picture's lower handles.
TEST(WorkspaceColumn, ProgressBadgesStandAtTheTopAndNeverMoveTheColumn) {
    for (const QSize area : {QSize(1120, 620), QSize(808, 420)}) {
        SCOPED_TRACE(testing::Message() << area.width() << "x" << area.height());
        CanvasDocument document;
        EditorViewport viewport(document);
        PictureIntake intake(document);
        WorkspaceView workspace(document, viewport, intake, CanvasChromeState::shared(),
                                CanvasReadout::shared(), ShortcutStore::shared());
        auto* tipBar = new Panel(QSize(420, 52));
        workspace.addBottomBar(tipBar);
        auto* removal = new ProgressBadge(QStringLiteral("Removing background\u2026"));
        auto* upscale = new ProgressBadge(QStringLiteral("Upscaling 4\u00D7\u2026"));
        workspace.addProgressBadge(removal);
        workspace.addProgressBadge(upscale);
        workspace.resize(area);
        workspace.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace, stateBoundMs));
        const QRect tipAlone = tipBar->geometry();

        constexpr int room = ProgressBadge::shadowRoom;
        const auto capsule = [&](const ProgressBadge& badge) {
            return badge.geometry().adjusted(room, room, -room, -room);
        };
        removal->show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(tipBar->geometry(), tipAlone) << "the badge moved the tip bar";
        EXPECT_EQ(capsule(*removal).top(), 58);
        EXPECT_NEAR(capsule(*removal).center().x(), area.width() / 2, 1);

        upscale->show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(capsule(*upscale).top(), 98);
        EXPECT_FALSE(capsule(*upscale).intersects(capsule(*removal)));
        EXPECT_EQ(tipBar->geometry(), tipAlone);

        removal->hide();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(capsule(*upscale).top(), 58) << "the badge left takes the top row";
        EXPECT_EQ(tipBar->geometry(), tipAlone);
    }
}

} // namespace
