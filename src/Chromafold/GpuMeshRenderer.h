#pragma once

#include "Chromafold/MeshDocument.h"

#include <QImage>
#include <cstdint>

// The seam for a GPU back end, which lives in a library above this one. MeshRenderer::renderImage
// asks the installed provider for the shared GPU renderer first and renders on the CPU when there
// is none, when the CPU would be faster, or when it gives a null image.
class GpuMeshRenderer {
public:
    virtual ~GpuMeshRenderer() = default;
    // The document at width x height as an 8-bit sRGB image; a null image on failure.
    virtual QImage renderImage(const MeshDocument& document, std::int64_t width, std::int64_t height) = 0;
    // Whether one render of the document at this size takes this renderer less time than the CPU
    // path; MeshRenderer::renderImage renders on the CPU when not.
    virtual bool rendersFasterThanCpu(const MeshDocument& document, std::int64_t width,
                                      std::int64_t height) const {
        (void)document;
        (void)width;
        (void)height;
        return true;
    }
};

// Returns the process-wide GPU renderer, or nullptr when this machine has none. Called from any
// thread, so it must be thread-safe (a function-local static is).
using GpuMeshRendererProvider = GpuMeshRenderer* (*)();

// Whether a one-shot render of the document at this size should go to the GPU renderer. Asked
// before the provider, so that it must answer without making the renderer: a render that the CPU
// does sooner never starts the GPU.
using GpuPathChoice = bool (*)(const MeshDocument& document, std::int64_t width, std::int64_t height);

// Installs the choice (nullptr: every render goes to the GPU renderer where one exists). Safe to
// call from any thread.
void setGpuPathChoice(GpuPathChoice choice);
// The installed choice's answer; true without one.
bool gpuPathChosen(const MeshDocument& document, std::int64_t width, std::int64_t height);

// Installs the provider (nullptr removes it). Safe to call from any thread.
void setGpuMeshRendererProvider(GpuMeshRendererProvider provider);
// The installed provider, or nullptr.
GpuMeshRendererProvider gpuMeshRendererProvider();
GpuMeshRenderer* sharedGpuMeshRenderer();
