#pragma once

#include "Chromafold/GpuLiquidGlassShader.h"

// The liquid-glass shader: the backdrop seen through a pane whose rim bends it inward, lightly
// frosted, tinted, lit along the rim facing the light and shaded along the opposite rim. The GPU
// version (when installed) runs the same maths in GLSL.

// Shades on the installed GPU shader, or on the CPU when there is none or it fails. A null
// picture only for an input without a layer or a backdrop.
QImage shadeLiquidGlass(const LiquidGlassShaderInput& input);

// The CPU version, premultiplied ARGB32 of the layer's size.
QImage shadeLiquidGlassOnCpu(const LiquidGlassShaderInput& input);
