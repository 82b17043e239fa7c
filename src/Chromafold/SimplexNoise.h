#pragma once

#include "Chromafold/Vector.h"

#include <cstddef>

namespace SimplexNoise {

// 3-D simplex noise in the widely used GLSL formulation (permutation polynomial over 289, 7 x 7
// gradient ring), about -1...1.
double snoise(Vec3 p);

// snoise of each point (x[i], y[i], z[i]) into out[i], bit for bit, two points at a time.
void snoiseMany(const double* x, const double* y, const double* z, double* out, std::size_t count);

} // namespace SimplexNoise
