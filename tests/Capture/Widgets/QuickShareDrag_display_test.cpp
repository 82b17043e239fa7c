#include "Capture/DragFolder.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "Platform/ViewTimer.h"
#include "support/DropTarget.h"
#include "support/PersonDrag.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(QuickShareDrag, DraggingThePictureUpDropsTheCaptureAsAFile) {
    setDragFolderParentForTesting(testScratchFolder());
    QuickSharePanel& panel = QuickSharePanel::shared();
    QImage capture(800, 500, QImage::Format_RGB32);
    capture.fill(QColor(200, 80, 40));
    panel.show(capture);
    ASSERT_TRUE(panel.window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.window(), stateBoundMs));

    DropTarget target;
    target.setGeometry(panel.window()->x() - 100, 60, 300, 200);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, stateBoundMs));

    // Press on the picture, set off upwards, then carry it into the target and let go; the person
    // plays on this thread's timers while the drag loop serves the drag.
    const QPoint into = target.geometry().center();
    PersonDrag person(panel.window()->geometry().center(), into,
                      [&](QPoint at) { return target.showsDragAt(at); });
    person.begin();
    ASSERT_EVENTUALLY_WITHIN(person.isDone(), 60000) << "waited for " << person.waitingFor().toStdString();
    ASSERT_EVENTUALLY_WITHIN(!target.dropped.isEmpty(), 60000);

    ASSERT_EQ(target.dropped.size(), 1);
    const QString file = target.dropped.first().toLocalFile();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".png"))) << file.toStdString();
    EXPECT_EQ(QImage(file).size(), capture.size());
    // Dragging files out leaves the card where it was.
    EXPECT_TRUE(panel.isShown());
    panel.dismiss();
    setDragFolderParentForTesting(QString());
}

} // namespace
