#include "Backgrounds/ViewTimer.h"
#include "Capture/DragFolder.h"
#include "Capture/Widgets/QuickSharePanel.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window of another program, as far as the drag is concerned: it takes files and keeps their URLs.
class DropTarget : public QWidget {
public:
    DropTarget() {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("drop target"));
    }
    QList<QUrl> dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        dropped = event->mimeData()->urls();
        event->acceptProposedAction();
    }
};

TEST(QuickShareDrag, DraggingThePictureUpDropsTheCaptureAsAFile) {
    setDragFolderParentForTesting(testScratchFolder());
    QuickSharePanel& panel = QuickSharePanel::shared();
    QImage capture(800, 500, QImage::Format_RGB32);
    capture.fill(QColor(200, 80, 40));
    panel.show(capture);
    ASSERT_TRUE(panel.window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.window()));

    DropTarget target;
    target.setGeometry(panel.window()->x() - 100, 60, 300, 200);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    // Press on the picture, set off upwards, then carry it into the target and let go; xdotool runs
    // on its own while this thread serves the drag.
    const QPoint start = panel.window()->geometry().center();
    const QPoint into = target.geometry().center();
    QProcess person;
    person.start(QStringLiteral("xdotool"), {"mousemove",
                                             QString::number(start.x()),
                                             QString::number(start.y()),
                                             "sleep",
                                             "0.3",
                                             "mousedown",
                                             "1",
                                             "sleep",
                                             "0.2",
                                             "mousemove",
                                             QString::number(start.x()),
                                             QString::number(start.y() - 20),
                                             "sleep",
                                             "0.3",
                                             "mousemove",
                                             QString::number(into.x()),
                                             QString::number(into.y() + 10),
                                             "sleep",
                                             "0.3",
                                             "mousemove",
                                             QString::number(into.x()),
                                             QString::number(into.y()),
                                             "sleep",
                                             "0.3",
                                             "mouseup",
                                             "1"});
    ASSERT_EVENTUALLY_WITHIN(!target.dropped.isEmpty(), 15000);
    person.waitForFinished(5000);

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
