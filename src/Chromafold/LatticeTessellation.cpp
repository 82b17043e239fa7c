/*
 * Refines a document's coarse node lattice into a dense grid of positions and colours, and works
 * out backdrop colours pixel by pixel. The entry point, tessellate, checks the document, picks the
 * subdivision s and sizes the grid, then has one of two fillers write it: Hermite patches for the
 * oklab blend, Coons patches for the others. Both fillers turn a grid line into a patch and a
 * parameter inside it, then blend that patch's four corner nodes. BackdropEvaluator is independent
 * of the grid: its constructor prepares the gradient axis once and colorAt only reads it.
 */
#include "Chromafold/LatticeTessellation.h"

#include "Chromafold/ColorMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace LatticeTessellation {

// Aims at about 64 steps along the side with more cells. Four nodes make 3 cells and 64 / 3 rounds
// to 21; two nodes would give 64, cut to 24; twenty nodes give 3, raised to 8.
int subdivision(std::int64_t rows, std::int64_t cols) {
    std::int64_t m = std::max(rows - 1, cols - 1);
    if (m < 2) {
        m = 1;
    }
    const double s = std::round(64.0 / double(m));
    return int(std::clamp(s, 8.0, 24.0));
}

namespace {

// Which patch a grid line falls in, and where inside it (0...1).
struct PatchCoordinate {
    std::int64_t patch;
    double t;
};

PatchCoordinate patchCoordinate(std::int64_t gridLine, int s, std::int64_t nodeCount) {
    const std::int64_t patch = std::min(gridLine / s, nodeCount - 2);
    return {patch, double(gridLine) / s - double(patch)};
}

// The cubic Hermite basis: h00 and h01 weigh the end values and sum to 1, while h10 and h11 weigh
// the end tangents and are zero at both ends, so the surface passes through the nodes.
double h00(double t) {
    return 2 * t * t * t - 3 * t * t + 1;
}
double h10(double t) {
    return t * t * t - 2 * t * t + t;
}
double h01(double t) {
    return 3 * t * t - 2 * t * t * t;
}
double h11(double t) {
    return t * t * t - t * t;
}

template <typename V> V hermite(V p0, V t0, V p1, V t1, double t) {
    return p0 * h00(t) + t0 * h10(t) + p1 * h01(t) + t1 * h11(t);
}

// Tensor-product Hermite patch with zero twist: values X, column tangents Tu, row tangents Tv of
// the four corners 00, 01, 10, 11.
template <typename V>
V hermitePatch(const V (&x)[4], const V (&tu)[4], const V (&tv)[4], double u, double v) {
    const V top = hermite(x[0], tu[0], x[1], tu[1], u);
    const V bottom = hermite(x[2], tu[2], x[3], tu[3], u);
    // Row tangents are only eased between the corners with h00 and h01; terms in h10 and h11 would
    // need the twist, which is zero here.
    const V topTangent = tv[0] * h00(u) + tv[1] * h01(u);
    const V bottomTangent = tv[2] * h00(u) + tv[3] * h01(u);
    return top * h00(v) + topTangent * h10(v) + bottom * h01(v) + bottomTangent * h11(v);
}

Vec2 bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
    const double s = 1 - t;
    return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
}

Vec2 position(const MeshNode& node) {
    return {node.x, node.y};
}

MeshHandles handlesOf(const MeshNode& node) {
    return node.handles.value_or(MeshHandles{});
}

} // namespace

// Tangents are differences per lattice step, which matches t running from 0 to 1 across a patch.
// Node handles play no part here. The cubic can overshoot the node values, and the colours are
// stored as they come.
void tessellateHermite(const MeshDocument& document, int s, LatticeGrid& grid) {
    const std::int64_t rows = document.rows;
    const std::int64_t cols = document.cols;
    const std::size_t count = std::size_t(rows * cols);
    std::vector<Vec2> positions(count), positionTu(count), positionTv(count);
    std::vector<Vec3> colors(count), colorTu(count), colorTv(count);
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < cols; ++c) {
            const std::size_t i = std::size_t(r * cols + c);
            positions[i] = position(document.node(r, c));
            colors[i] = ColorMath::oklab(document.node(r, c).color);
        }
    }
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < cols; ++c) {
            const std::size_t i = std::size_t(r * cols + c);
            // Central differences inside, one-sided at the border.
            const std::size_t next = std::size_t(r * cols + std::min(c + 1, cols - 1));
            const std::size_t previous = std::size_t(r * cols + std::max(c - 1, std::int64_t(0)));
            // At a border the clamped index is the node itself, so the difference spans one step
            // and keeps weight 1; inside it spans two and is halved. Values 0, 2, 6 along a row
            // give tangents 2, 3 and 4.
            const double su = (c == 0 || c == cols - 1) ? 1.0 : 0.5;
            positionTu[i] = (positions[next] - positions[previous]) * su;
            colorTu[i] = (colors[next] - colors[previous]) * su;
            const std::size_t below = std::size_t(std::min(r + 1, rows - 1) * cols + c);
            const std::size_t above = std::size_t(std::max(r - 1, std::int64_t(0)) * cols + c);
            const double sv = (r == 0 || r == rows - 1) ? 1.0 : 0.5;
            positionTv[i] = (positions[below] - positions[above]) * sv;
            colorTv[i] = (colors[below] - colors[above]) * sv;
        }
    }
    for (std::int64_t i = 0; i < grid.height; ++i) {
        const PatchCoordinate row = patchCoordinate(i, s, rows);
        for (std::int64_t j = 0; j < grid.width; ++j) {
            const PatchCoordinate column = patchCoordinate(j, s, cols);
            // Top left, top right, bottom left, bottom right: the order in which hermitePatch
            // reads its arrays.
            const std::size_t corners[4] = {std::size_t(row.patch * cols + column.patch),
                                            std::size_t(row.patch * cols + column.patch + 1),
                                            std::size_t((row.patch + 1) * cols + column.patch),
                                            std::size_t((row.patch + 1) * cols + column.patch + 1)};
            const Vec2 px[4] = {positions[corners[0]], positions[corners[1]], positions[corners[2]],
                                positions[corners[3]]};
            const Vec2 pu[4] = {positionTu[corners[0]], positionTu[corners[1]], positionTu[corners[2]],
                                positionTu[corners[3]]};
            const Vec2 pv[4] = {positionTv[corners[0]], positionTv[corners[1]], positionTv[corners[2]],
                                positionTv[corners[3]]};
            const Vec3 cx[4] = {colors[corners[0]], colors[corners[1]], colors[corners[2]],
                                colors[corners[3]]};
            const Vec3 cu[4] = {colorTu[corners[0]], colorTu[corners[1]], colorTu[corners[2]],
                                colorTu[corners[3]]};
            const Vec3 cv[4] = {colorTv[corners[0]], colorTv[corners[1]], colorTv[corners[2]],
                                colorTv[corners[3]]};
            const std::size_t k = std::size_t(grid.index(i, j));
            grid.positions[k] = hermitePatch(px, pu, pv, column.t, row.t);
            grid.colors[k] = hermitePatch(cx, cu, cv, column.t, row.t);
        }
    }
}

// Handles bend the patch edges, while colours are mixed from the corners alone. Neighbouring
// patches build their shared edge from the same two nodes and handles, so they meet without a gap.
void tessellateCoons(const MeshDocument& document, int s, LatticeGrid& grid) {
    const bool lch = document.blend == MeshBlend::lch;
    const std::int64_t rows = document.rows;
    const std::int64_t cols = document.cols;
    std::vector<Vec3> colors(std::size_t(rows * cols));
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < cols; ++c) {
            const RGB& color = document.node(r, c).color;
            colors[std::size_t(r * cols + c)] = lch ? ColorMath::lch(color) : color.vec();
        }
    }
    for (std::int64_t i = 0; i < grid.height; ++i) {
        const PatchCoordinate row = patchCoordinate(i, s, rows);
        const double v = row.t;
        for (std::int64_t j = 0; j < grid.width; ++j) {
            const PatchCoordinate column = patchCoordinate(j, s, cols);
            const double u = column.t;
            const MeshNode& n00 = document.node(row.patch, column.patch);
            const MeshNode& n01 = document.node(row.patch, column.patch + 1);
            const MeshNode& n10 = document.node(row.patch + 1, column.patch);
            const MeshNode& n11 = document.node(row.patch + 1, column.patch + 1);
            const Vec2 p00 = position(n00), p01 = position(n01), p10 = position(n10), p11 = position(n11);
            const MeshHandles a00 = handlesOf(n00), a01 = handlesOf(n01), a10 = handlesOf(n10),
                              a11 = handlesOf(n11);
            // With zero handles the control points sit on the nodes: the edge is straight, but
            // points gather towards its ends. At u = 0.25 the point lies 0.156 of the way along.
            const Vec2 top = bezier(p00, p00 + a00.right, p01 + a01.left, p01, u);
            const Vec2 bottom = bezier(p10, p10 + a10.right, p11 + a11.left, p11, u);
            const Vec2 left = bezier(p00, p00 + a00.down, p10 + a10.up, p10, v);
            const Vec2 right = bezier(p01, p01 + a01.down, p11 + a11.up, p11, v);
            const Vec2 bilinear =
                p00 * ((1 - u) * (1 - v)) + p01 * (u * (1 - v)) + p10 * ((1 - u) * v) + p11 * (u * v);
            const std::size_t k = std::size_t(grid.index(i, j));
            // Each pair of opposite edges gives a surface that includes the corners, so their sum
            // counts the corners twice and the bilinear part takes one copy away. At u = v = 0
            // this is p00 + p00 - p00.
            grid.positions[k] = top * (1 - v) + bottom * v + left * (1 - u) + right * u - bilinear;

            const double w[4] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
            const Vec3 c[4] = {colors[std::size_t(row.patch * cols + column.patch)],
                               colors[std::size_t(row.patch * cols + column.patch + 1)],
                               colors[std::size_t((row.patch + 1) * cols + column.patch)],
                               colors[std::size_t((row.patch + 1) * cols + column.patch + 1)]};
            if (!lch) {
                grid.colors[k] = ColorMath::clamp01(c[0] * w[0] + c[1] * w[1] + c[2] * w[2] + c[3] * w[3]);
                continue;
            }
            double lightness = 0, chroma = 0, sine = 0, cosine = 0;
            for (int n = 0; n < 4; ++n) {
                lightness += w[n] * c[n].x;
                chroma += w[n] * c[n].y;
                // Hues are angles in radians, so their sines and cosines are averaged instead:
                // equal parts of 350 and 10 degrees meet at 0, where a plain mean would give 180.
                sine += w[n] * std::sin(c[n].z);
                cosine += w[n] * std::cos(c[n].z);
            }
            // Weighted circular mean of the hues; greys keep hue 0.
            double hue = 0;
            if (!(chroma < 0.0001)) {
                hue = std::atan2(sine, cosine);
                // atan2 answers between -pi and pi; a full turn brings negative hues into the
                // positive range, so -0.5 becomes about 5.78.
                if (hue < 0) {
                    hue += 2 * std::numbers::pi;
                }
            }
            grid.colors[k] = ColorMath::srgbFromLch({lightness, chroma, hue});
        }
    }
}

std::optional<LatticeGrid> tessellate(const MeshDocument& document) {
    // Has to come first: the fillers index the node list unchecked and rely on at least two rows
    // and columns.
    if (!document.isWithinModel()) {
        return std::nullopt;
    }
    const int s = subdivision(document.rows, document.cols);
    // Checked against the cap before multiplying, so nothing here overflows.
    if (document.cols - 1 > maxVertices / s || document.rows - 1 > maxVertices / s) {
        return std::nullopt;
    }
    LatticeGrid grid;
    grid.width = (document.cols - 1) * s + 1;
    grid.height = (document.rows - 1) * s + 1;
    // Each side alone may pass the test above while the product is too large. At s = 8, 512 x 512
    // nodes make 4089 x 4089 vertices and fit; 513 x 513 make 4097 x 4097 and are refused.
    if (grid.width > maxVertices / grid.height) {
        return std::nullopt;
    }
    grid.positions.resize(std::size_t(grid.width * grid.height));
    grid.colors.resize(std::size_t(grid.width * grid.height));
    // The grid does not record which colour space it holds, so a reader of grid.colors has to
    // consult document.blend as well.
    if (document.blend == MeshBlend::oklab) {
        tessellateHermite(document, s, grid);
    } else {
        tessellateCoons(document, s, grid);
    }
    return grid;
}

} // namespace LatticeTessellation

BackdropEvaluator::BackdropEvaluator(const MeshBackdrop& backdrop, std::int64_t width, std::int64_t height)
    : m_width(double(width)), m_height(double(height)) {
    if (const auto* solid = std::get_if<SolidBackdrop>(&backdrop)) {
        m_color = solid->color.vec();
        return;
    }
    const auto& linear = std::get<LinearBackdrop>(backdrop);
    if (linear.stops.empty()) {
        m_color = {};
        return;
    }
    // From here on m_solid being false implies at least one stop, which colorAt needs before it
    // calls back().
    m_solid = false;
    const std::size_t used = std::min(linear.stops.size(), LinearBackdrop::maxStops);
    m_stops.assign(linear.stops.begin(), linear.stops.begin() + std::ptrdiff_t(used));
    const double theta = linear.angle * std::numbers::pi / 180;
    // With y down, 0 degrees gives (0, -1), towards the top edge, and 90 degrees gives (1, 0),
    // towards the right.
    m_direction = {std::sin(theta), -std::cos(theta)};
    // Half the extent of the unit square along the direction, so that t reaches 0 and 1 at its
    // outermost corners: 0.5 at 0 degrees, about 0.707 at 45.
    m_halfLength = 0.5 * std::abs(std::sin(theta)) + 0.5 * std::abs(std::cos(theta));
}

Vec3 BackdropEvaluator::colorAt(std::int64_t x, std::int64_t y) const {
    if (m_solid) {
        return m_color;
    }
    // Pixel centres, measured from the middle of the picture in unit coordinates. At width 4, x =
    // 0 gives -0.375, which at 90 degrees makes t = 0.125.
    const Vec2 q{(double(x) + 0.5) / m_width - 0.5, (double(y) + 0.5) / m_height - 0.5};
    const double t = ColorMath::clamp01((dot(q, m_direction) + m_halfLength) / (2 * m_halfLength));
    if (t >= m_stops.back().position) {
        return m_stops.back().color.vec();
    }
    // Stops are taken in list order, without sorting; the first one at or after t closes the
    // segment. For stops at 0.2 and 0.6, t = 0.5 gives f = 0.75, and t = 0.1 gives f = -0.25, a
    // colour extrapolated beyond the first stop.
    for (std::size_t i = 1; i < m_stops.size(); ++i) {
        if (m_stops[i].position >= t) {
            const GradientStop& from = m_stops[i - 1];
            const GradientStop& to = m_stops[i];
            // Below the first stop the first segment carries on, unclamped.
            const double f =
                to.position > from.position ? (t - from.position) / (to.position - from.position) : 0;
            return from.color.vec() + (to.color.vec() - from.color.vec()) * f;
        }
    }
    // A single stop lying beyond t ends up here, as the loop has no segment to search.
    return m_stops.front().color.vec();
}
