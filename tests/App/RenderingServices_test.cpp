#include "App/RenderingServices.h"
#include "Document/Document/CanvasDocument.h"
#include "Rendering/Caches/MemoryPressureWatch.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(RenderingServices, TheMemoryWatchFollowsTheEditorsDocument) {
    CanvasDocument document;
    startRenderingServices(document);
    EXPECT_TRUE(MemoryPressureWatch::shared().isStarted());
    EXPECT_EQ(MemoryPressureWatch::shared().document(), &document);
}

// The GPU warm-up waits for the window's first paint and then starts once.
TEST(RenderingServices, TheGpuWarmUpWaitsForTheFirstFrame) {
    QWidget window;
    window.resize(200, 100);
    warmUpRenderingAfterFirstFrame(window);
    const auto watch = [&] {
        return window.findChild<QObject*>(QStringLiteral("vistrola.firstFrameWatch"),
                                          Qt::FindDirectChildrenOnly);
    };
    ASSERT_NE(watch(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(watch(), nullptr) << "nothing painted yet";
    window.show();
    QTRY_VERIFY(watch() == nullptr);
}

} // namespace
