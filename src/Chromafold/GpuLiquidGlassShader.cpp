/*
 * Keeps the provider in an atomic pointer; each request loads it once, so the null check and the
 * call use the same value.
 */
#include "Chromafold/GpuLiquidGlassShader.h"

#include <atomic>

namespace {

std::atomic<GpuLiquidGlassShaderProvider> installedGlassShader{nullptr};

} // namespace

void setGpuLiquidGlassShaderProvider(GpuLiquidGlassShaderProvider provider) {
    installedGlassShader.store(provider);
}

GpuLiquidGlassShader* sharedGpuLiquidGlassShader() {
    const GpuLiquidGlassShaderProvider provider = installedGlassShader.load();
    return provider != nullptr ? provider() : nullptr;
}
