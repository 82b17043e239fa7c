#include "Rendering/GlassBackdropCache.h"

GlassBackdropCache& GlassBackdropCache::shared() {
    static GlassBackdropCache cache;
    return cache;
}

QImage GlassBackdropCache::backdrop(const CanvasElement&, const QList<CanvasElement>&, int,
                                    const CanvasSettings&, const QImage&, double) {
    // Until the canvas can be drawn beneath an element, glass shows its plain fill.
    return {};
}

void GlassBackdropCache::purge() {
    std::lock_guard lock(m_mutex);
}
