#include "Chromafold/GpuMeshRenderer.h"

#include <atomic>

namespace {

std::atomic<GpuMeshRendererProvider> installedProvider{nullptr};

} // namespace

void setGpuMeshRendererProvider(GpuMeshRendererProvider provider) {
    installedProvider.store(provider);
}

GpuMeshRendererProvider gpuMeshRendererProvider() {
    return installedProvider.load();
}

GpuMeshRenderer* sharedGpuMeshRenderer() {
    const GpuMeshRendererProvider provider = installedProvider.load();
    return provider != nullptr ? provider() : nullptr;
}
