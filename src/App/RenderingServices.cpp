#include "App/RenderingServices.h"

#include "Backgrounds/BackgroundRenderCache.h"
#include "Rendering/Caches/MemoryPressureWatch.h"

void startRenderingServices(CanvasDocument& document) {
    BackgroundRenderCache::warmUp();
    MemoryPressureWatch::shared().start(&document);
}
