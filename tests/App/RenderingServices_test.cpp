#include "App/RenderingServices.h"
#include "Chromafold/GpuMeshRenderer.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Rendering/Caches/MemoryPressureWatch.h"
#include "support/WaitingAssertions.h"

#include <QCoreApplication>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(RenderingServices, TheMemoryWatchFollowsTheEditorsDocument) {
    CanvasDocument document;
    startRenderingServices(document);
    EXPECT_TRUE(MemoryPressureWatch::shared().isStarted());
    EXPECT_EQ(MemoryPressureWatch::shared().document(), &document);
}

QObject* firstFrameWatch(const QWidget& window) {
    return window.findChild<QObject*>(QStringLiteral("vistrola.firstFrameWatch"), Qt::FindDirectChildrenOnly);
}

// The hold on GPU renders lasts until the window's first paint.
TEST(RenderingServices, GpuRendersAreHeldUntilTheFirstFrame) {
    CanvasDocument document;
    PictureIntake launchPictures(document);
    QWidget window;
    window.resize(200, 100);
    holdGpuRendersUntilFirstFrame(window, launchPictures);
    ASSERT_NE(firstFrameWatch(window), nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(firstFrameWatch(window), nullptr) << "nothing painted yet";
    window.show();
    ASSERT_EVENTUALLY(firstFrameWatch(window) == nullptr);
}

// Started with a picture, the first frame that counts is the one that shows it: frames painted
// while it is still being read keep the hold.
TEST(RenderingServices, GpuRendersAreHeldUntilTheLaunchPicturesShow) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shot.png"));
    QImage shot(64, 40, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    ASSERT_TRUE(shot.save(path));
    // One busy worker holds the read back until the window has painted.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int workers = pool.maxThreadCount();
    pool.waitForDone();
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    pool.start([&gate] { gate.acquire(); });

    CanvasDocument document;
    PictureIntake launchPictures(document);
    launchPictures.takeFiles({path});
    QWidget window;
    window.resize(200, 100);
    holdGpuRendersUntilFirstFrame(window, launchPictures);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, stateBoundMs));
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_NE(firstFrameWatch(window), nullptr) << "the picture is still being read";

    gate.release();
    ASSERT_EVENTUALLY_EQ(launchPictures.pending(), 0);
    pool.setMaxThreadCount(workers);
    EXPECT_EQ(document.elements().size(), 1);
    window.update();
    ASSERT_EVENTUALLY(firstFrameWatch(window) == nullptr);
}

struct StandInGpuRenderer : GpuMeshRenderer {
    QImage renderImage(const MeshDocument&, std::int64_t, std::int64_t) override { return {}; }
};

std::atomic<int> gpuAsks{0};

GpuMeshRenderer* countingGpuProvider() {
    static StandInGpuRenderer renderer;
    ++gpuAsks;
    return &renderer;
}

// GPU renders asked for off the GUI thread before the first frame wait for it and then render on
// the CPU; the GUI thread never waits, and once the frame is painted the provider is the installed
// one again.
TEST(RenderingServices, GpuRendersAskedBeforeTheFirstFrameWaitForItOnTheCpu) {
    const GpuMeshRendererProvider installed = gpuMeshRendererProvider();
    setGpuMeshRendererProvider(&countingGpuProvider);
    gpuAsks = 0;
    {
        CanvasDocument document;
        PictureIntake launchPictures(document);
        QWidget window;
        window.resize(200, 100);
        holdGpuRendersUntilFirstFrame(window, launchPictures);
        EXPECT_NE(sharedGpuMeshRenderer(), nullptr) << "the GUI thread goes straight through";
        EXPECT_EQ(gpuAsks, 1);
        std::atomic<bool> answered{false};
        GpuMeshRenderer* heldAnswer = nullptr;
        std::jthread job([&] {
            heldAnswer = sharedGpuMeshRenderer();
            answered = true;
        });
        ASSERT_EVENTUALLY_EQ(gpuRendersAwaitingFirstFrame(), 1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(answered) << "held until the first frame";
        window.show();
        ASSERT_EVENTUALLY(answered);
        job.join();
        EXPECT_EQ(gpuRendersAwaitingFirstFrame(), 0);
        EXPECT_EQ(heldAnswer, nullptr) << "a held render goes to the CPU";
        EXPECT_EQ(gpuMeshRendererProvider(), &countingGpuProvider);
        EXPECT_NE(sharedGpuMeshRenderer(), nullptr) << "later renders use the GPU";

        // A window that goes before it paints lets the renders through too.
        auto* unpainted = new QWidget;
        holdGpuRendersUntilFirstFrame(*unpainted, launchPictures);
        EXPECT_NE(gpuMeshRendererProvider(), &countingGpuProvider);
        delete unpainted;
        EXPECT_EQ(gpuMeshRendererProvider(), &countingGpuProvider);
    }
    QThreadPool::globalInstance()->waitForDone();
    setGpuMeshRendererProvider(installed);
}

} // namespace
