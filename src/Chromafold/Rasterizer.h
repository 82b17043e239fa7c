#pragma once

#include "Chromafold/LatticeTessellation.h"
#include "Chromafold/MeshFrame.h"

#include <cstdint>
#include <functional>

// Called for each band of rows [first, end) once the lattice is drawn there, while the band is
// still in the cache: covered holds one byte a pixel of those rows, row by row from `first`, 1
// where a triangle drew the pixel and 0 where none did.
using LatticeBandFinish =
    std::function<void(std::int64_t first, std::int64_t end, const unsigned char* covered)>;

// Draws the grid's triangles into the frame, in grid order: no blending, no antialiasing, the
// triangle drawn last wins. A pixel is covered when its centre lies inside or within a small
// tolerance of the triangle, so pixels on a shared edge belong to both and no gaps open. Bands of
// rows are drawn in parallel, each walking every triangle in order, which gives the same pixels
// as one serial pass; finish, when given, then runs on each band.
void rasterizeLattice(const LatticeGrid& grid, MeshFrame& frame, const LatticeBandFinish& finish = {});

// rasterizeLattice for a frame that holds rows [firstRow, firstRow + frame.height()) of a picture
// pictureHeight rows high: the same values in those rows. Rows given to finish count from the
// picture's top.
void rasterizeLatticeRows(const LatticeGrid& grid, MeshFrame& frame, std::int64_t firstRow,
                          std::int64_t pictureHeight, const LatticeBandFinish& finish = {});
