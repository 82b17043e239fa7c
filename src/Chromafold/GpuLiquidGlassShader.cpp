#include "Chromafold/GpuLiquidGlassShader.h"

#include <atomic>

namespace {

std::atomic<GpuLiquidGlassShaderProvider> installedProvider{nullptr};

} // namespace

void setGpuLiquidGlassShaderProvider(GpuLiquidGlassShaderProvider provider) {
    installedProvider.store(provider);
}

GpuLiquidGlassShader* sharedGpuLiquidGlassShader() {
    const GpuLiquidGlassShaderProvider provider = installedProvider.load();
    return provider != nullptr ? provider() : nullptr;
}
