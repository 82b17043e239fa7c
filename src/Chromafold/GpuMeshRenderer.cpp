/*
 * Holds two process-wide function pointers in atomics, so one thread can install or remove a hook
 * while others read it, without a lock.
 */
#include "Chromafold/GpuMeshRenderer.h"

#include <atomic>

namespace {

std::atomic<GpuMeshRendererProvider> installedMeshRenderer{nullptr};
std::atomic<GpuPathChoice> installedPathChoice{nullptr};

} // namespace

void setGpuMeshRendererProvider(GpuMeshRendererProvider provider) {
    installedMeshRenderer.store(provider);
}

GpuMeshRendererProvider gpuMeshRendererProvider() {
    return installedMeshRenderer.load();
}

GpuMeshRenderer* sharedGpuMeshRenderer() {
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread removes the provider in between.
    const GpuMeshRendererProvider provider = installedMeshRenderer.load();
    return provider != nullptr ? provider() : nullptr;
}

void setGpuPathChoice(GpuPathChoice choice) {
    installedPathChoice.store(choice);
}

bool gpuPathChosen(const MeshDocument& document, std::int64_t width, std::int64_t height) {
    const GpuPathChoice choice = installedPathChoice.load();
    return choice == nullptr || choice(document, width, height);
}
