#pragma once

#include "Chromafold/MeshDocument.h"

#include <QString>
#include <cstdint>

// Which path renders a one-shot picture sooner. A software OpenGL driver (llvmpipe and its kin)
// runs the passes on the same cores as the CPU path: it draws the surface and tone adjustments
// slower, film grain and the studio look a little faster, and glass, chromatic aberration, the
// progressive blur and watercolor several times faster. When no context is running it first has
// to start one (compile the passes' programs, and before that load itself the first time) and
// make its working textures anew, which costs more than film grain alone ever saves. A hardware
// GPU is always the faster path.

// Whether GL_RENDERER names a driver that renders on the CPU.
bool isSoftwareGLRenderer(const QString& glRenderer);

// How far the driver is from rendering.
enum class SoftwareDriverState {
    notLoaded,      // no context was ever made in this process
    contextGone,    // loaded, its last context let go
    contextRunning, // a context is running, its programs compiled
};

// Whether a software driver renders the document at width x height more than 5 % sooner than the
// CPU path (between two paths within 5 % the one that loads no driver is the better), starting
// from that state.
bool softwareGLRendersFaster(const MeshDocument& document, std::int64_t width, std::int64_t height,
                             SoftwareDriverState state);
