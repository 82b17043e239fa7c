#pragma once

#include "Chromafold/Vector.h"

namespace SimplexNoise {

// 3-D simplex noise in the widely used GLSL formulation (permutation polynomial over 289, 7 x 7
// gradient ring), about -1...1.
double snoise(Vec3 p);

} // namespace SimplexNoise
