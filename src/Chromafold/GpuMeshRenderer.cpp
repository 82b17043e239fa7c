#include "Chromafold/GpuMeshRenderer.h"

#include <atomic>

namespace {

std::atomic<GpuMeshRendererProvider> installedMeshRenderer{nullptr};

} // namespace

void setGpuMeshRendererProvider(GpuMeshRendererProvider provider) {
    installedMeshRenderer.store(provider);
}

GpuMeshRendererProvider gpuMeshRendererProvider() {
    return installedMeshRenderer.load();
}

GpuMeshRenderer* sharedGpuMeshRenderer() {
    const GpuMeshRendererProvider provider = installedMeshRenderer.load();
    return provider != nullptr ? provider() : nullptr;
}
