#include "App/RenderingServices.h"
#include "Document/Document/CanvasDocument.h"
#include "Rendering/Caches/MemoryPressureWatch.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderingServices, TheMemoryWatchFollowsTheEditorsDocument) {
    CanvasDocument document;
    startRenderingServices(document);
    EXPECT_TRUE(MemoryPressureWatch::shared().isStarted());
    EXPECT_EQ(MemoryPressureWatch::shared().document(), &document);
}

} // namespace
