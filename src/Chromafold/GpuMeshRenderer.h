#pragma once

#include "Chromafold/MeshDocument.h"

#include <QImage>
#include <cstdint>

// The seam for a GPU back end, which lives in a library above this one. MeshRenderer::renderImage
// asks the installed provider for the shared GPU renderer first and renders on the CPU when there
// is none or when it gives a null image.
class GpuMeshRenderer {
public:
    virtual ~GpuMeshRenderer() = default;
    // The document at width x height as an 8-bit sRGB image; a null image on failure.
    virtual QImage renderImage(const MeshDocument& document, std::int64_t width, std::int64_t height) = 0;
};

// Returns the process-wide GPU renderer, or nullptr when this machine has none. Called from any
// thread, so it must be thread-safe (a function-local static is).
using GpuMeshRendererProvider = GpuMeshRenderer* (*)();

// Installs the provider (nullptr removes it). Safe to call from any thread.
void setGpuMeshRendererProvider(GpuMeshRendererProvider provider);
// The installed provider, or nullptr.
GpuMeshRendererProvider gpuMeshRendererProvider();
GpuMeshRenderer* sharedGpuMeshRenderer();
