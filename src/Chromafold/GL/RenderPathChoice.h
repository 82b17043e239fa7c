#pragma once

#include "Chromafold/MeshDocument.h"

#include <QString>
#include <cstdint>

// Which path renders a one-shot picture sooner. A software OpenGL driver (llvmpipe and its kin)
// runs the passes on the same cores as the CPU path, and pays for every new working texture as
// much as for a pass or more, so it is faster for an effect chain only where its textures come from
// the pool or one of its passes costs the CPU path more than new textures cost the driver: a chain
// of light passes at a size whose working textures the pool cannot keep renders sooner on the CPU.
// A bare surface needs no working textures, and the driver draws it sooner from about a million
// pixels up. A hardware GPU is always the faster path.

// Whether GL_RENDERER names a driver that renders on the CPU.
bool isSoftwareGLRenderer(const QString& glRenderer);

// Whether a software driver renders the document at this size sooner than the CPU path, with a
// texture pool that keeps `poolBudget` bytes.
bool softwareGLRendersFaster(const MeshDocument& document, std::int64_t width, std::int64_t height,
                             std::int64_t poolBudget);
