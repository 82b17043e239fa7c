#include "App/FirstFrameWatch.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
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
    window.reset();
    EXPECT_EQ(runs, 1);
}
