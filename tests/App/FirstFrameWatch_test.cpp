/*
 * Checks two ways to put work off at program start. afterFirstFrame runs a callback once the
 * window has painted, or when the window is destroyed unpainted; whenLaunchPicturesRead runs it
 * when the PictureIntake has nothing pending or the given wait is over. The tests count runs in a
 * local integer and turn the event loop so that paints, reads and timers can happen.
 */
#include "App/FirstFrameWatch.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

TEST(FirstFrameWatch, RunsTheWorkOnceAfterTheFirstPaint) {
    CanvasDocument document;
    PictureIntake launchPictures(document);
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    afterFirstFrame(window, launchPictures, [&runs] { ++runs; });
    // The window is still hidden here, so work tied to the event loop instead of a paint would
    // show up as an early run.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing painted yet";
    window.show();
    ASSERT_EVENTUALLY(runs == 1);
    window.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(FirstFrameWatch, RunsTheWorkWhenTheWindowGoesUnpainted) {
    CanvasDocument document;
    PictureIntake launchPictures(document);
    auto window = std::make_unique<QWidget>();
    int runs = 0;
    afterFirstFrame(*window, launchPictures, [&runs] { ++runs; });
    // No events are processed before the count is read, so the work has to run during the window's
    // destruction.
    window.reset();
    EXPECT_EQ(runs, 1);
}

// The editor shows once the pictures named at the start are on the canvas, at once when there are
// none, and after the longest wait when a read takes longer.
TEST(FirstFrameWatch, TheEditorWaitsForTheLaunchPicturesToBeRead) {
    QTemporaryDir folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("shot.png"))));
    CanvasDocument document;
    PictureIntake launchPictures(document);

    int runs = 0;
    whenLaunchPicturesRead(launchPictures, 60000, [&runs] { ++runs; });
    EXPECT_EQ(runs, 1) << "nothing to read: at once";

    // No list has size -1, so a callback that never ran can be told from one that ran on an empty
    // canvas.
    qsizetype elementsWhenShown = -1;
    launchPictures.takeFiles({folder.filePath(QStringLiteral("shot.png"))});
    ASSERT_GT(launchPictures.pending(), 0);
    whenLaunchPicturesRead(launchPictures, 60000, [&] {
        elementsWhenShown = document.elements().size();
        ++runs;
    });
    EXPECT_EQ(runs, 1);
    ASSERT_EVENTUALLY(runs == 2);
    EXPECT_EQ(elementsWhenShown, 1);

    // A read that takes too long lets the editor show anyway, once.
    launchPictures.takeFiles({folder.filePath(QStringLiteral("shot.png"))});
    whenLaunchPicturesRead(launchPictures, 0, [&runs] { ++runs; });
    ASSERT_EVENTUALLY(runs == 3);
    // The read is allowed to finish after the timeout has fired, because its end must not run the
    // callback a second time.
    ASSERT_EVENTUALLY(launchPictures.pending() == 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 3);
}
