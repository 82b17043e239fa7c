#pragma once

#include "Chromafold/Vector.h"

#include <cstddef>

namespace SimplexNoise {

// 3-D simplex noise in the widely used GLSL formulation (permutation polynomial over 289, 7 x 7
// gradient ring), about -1...1.
double snoise(Vec3 p);

// How many points snoiseMany works on at once: the most the processor takes (four with AVX2), or
// two (SSE2, which every x86-64 processor has).
enum class NoiseLanes { widest, two };

// snoise of each point (x[i], y[i], z[i]) into out[i], bit for bit, several points at a time.
void snoiseMany(const double* x, const double* y, const double* z, double* out, std::size_t count,
                NoiseLanes lanes = NoiseLanes::widest);

} // namespace SimplexNoise
