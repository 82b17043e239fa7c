#include "App/RenderingServices.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Rendering/MemoryPressureWatch.h"

void startRenderingServices(CanvasDocument& document) {
    BackgroundRenderCache::warmUp();
    MemoryPressureWatch::shared().start(&document);
}
