#pragma once

#include "Chromafold/MeshDocument.h"

#include <QString>
#include <cstdint>

// Which path renders a one-shot picture sooner. A software OpenGL driver (llvmpipe and its kin)
// runs the passes on the same cores as the CPU path, and pays for every render's working textures:
// it is the faster path for an effect chain with any pass beyond tone adjustments, and the slower
// for a bare surface or a chain of tone adjustments alone. A hardware GPU is always the faster path.

// Whether GL_RENDERER names a driver that renders on the CPU.
bool isSoftwareGLRenderer(const QString& glRenderer);

// Whether a software driver renders the document sooner than the CPU path (at any size measured:
// 1920x1080 and 3840x2160 gave the same answer).
bool softwareGLRendersFaster(const MeshDocument& document);
