#pragma once

#include "Chromafold/MeshDocument.h"
#include "Chromafold/Vector.h"

#include <cstdint>
#include <optional>
#include <vector>

// The dense vertex grid a document's lattice is refined into. Both renderers draw it as two
// triangles per grid cell: (v(i,j), v(i,j+1), v(i+1,j+1)), then (v(i,j), v(i+1,j+1), v(i+1,j)).
struct LatticeGrid {
    std::int64_t width = 0;      // vertices across: (cols - 1) x s + 1
    std::int64_t height = 0;     // vertices down: (rows - 1) x s + 1
    std::vector<Vec2> positions; // unit coordinates, y down, row by row from the top
    // Oklab (L, a, b), unclamped, for the oklab blend; sRGB clamped to 0...1 otherwise.
    std::vector<Vec3> colors;

    std::int64_t index(std::int64_t row, std::int64_t column) const { return row * width + column; }
};

namespace LatticeTessellation {

// Grid steps per lattice cell, 8 to 24.
int subdivision(std::int64_t rows, std::int64_t cols);

// More vertices than this are refused: a lattice that large is not a gradient anyone draws.
inline constexpr std::int64_t maxVertices = std::int64_t(1) << 24;

// The grid of the document's blend; nothing for a document outside the model or too large.
std::optional<LatticeGrid> tessellate(const MeshDocument& document);

// The two refinements, filling a grid whose width and height are already set for subdivision s.
void tessellateHermite(const MeshDocument& document, int s, LatticeGrid& grid);
void tessellateCoons(const MeshDocument& document, int s, LatticeGrid& grid);

} // namespace LatticeTessellation

// The backdrop colour (sRGB) of each pixel of a width x height picture.
class BackdropEvaluator {
public:
    BackdropEvaluator(const MeshBackdrop& backdrop, std::int64_t width, std::int64_t height);

    Vec3 colorAt(std::int64_t x, std::int64_t y) const;
    bool isSolid() const { return m_solid; }

private:
    bool m_solid = true;
    Vec3 m_color;
    std::vector<GradientStop> m_stops;
    Vec2 m_direction;
    double m_halfLength = 0;
    double m_width = 1;
    double m_height = 1;
};
