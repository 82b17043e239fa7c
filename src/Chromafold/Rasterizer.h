#pragma once

#include "Chromafold/LatticeTessellation.h"
#include "Chromafold/MeshFrame.h"

#include <vector>

// Draws the grid's triangles into the frame, in grid order: no blending, no antialiasing, the
// triangle drawn last wins. A pixel is covered when its centre lies inside or within a small
// tolerance of the triangle, so pixels on a shared edge belong to both and no gaps open. Bands of
// rows are drawn in parallel, each walking every triangle in order, which gives the same pixels
// as one serial pass. When covered is given (one byte a pixel), each drawn pixel is marked 1 there.
void rasterizeLattice(const LatticeGrid& grid, MeshFrame& frame,
                      std::vector<unsigned char>* covered = nullptr);
