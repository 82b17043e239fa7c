#pragma once

#include "Chromafold/RGB.h"
#include "Chromafold/Vector.h"

#include <cstdint>

// Stateless colour conversions for perceptual interpolation. Triples are Vec3: linear sRGB
// (r, g, b), Oklab (L, a, b) or CIE LCh (L, C, h with h in radians, 0 <= h < 2 pi).
namespace ColorMath {

// The D65 reference white (X, Y, Z).
inline constexpr Vec3 d65White{0.95047, 1.0, 1.08883};

double srgbToLinear(double c);
double linearToSrgb(double c);
Vec3 linearToOklab(double r, double g, double b);
Vec3 oklabToLinear(Vec3 lab);
Vec3 oklab(const RGB& color);
// Not clamped above 1; negative linear values become 0.
Vec3 srgbFromOklab(Vec3 lab);
Vec3 lch(const RGB& color);
// Clamped to 0...1.
Vec3 srgbFromLch(Vec3 lch);
// srgbFromOklab limited to 0...1 (a NaN gives 0) for a run of count pixels (three floats each) in
// place, its transfer curve read from a table: within 1e-6 of the exact value.
void srgbFromOklabClamped(float* pixels, std::int64_t count);
// Each component clamped to 0...1; a NaN becomes 0.
Vec3 clamp01(Vec3 v);
double clamp01(double v);

} // namespace ColorMath
