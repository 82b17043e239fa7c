#include "Chromafold/Rasterizer.h"

#include "Chromafold/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// e(q) = a x q.x + b x q.y + c: an edge function, or one colour channel, over the pixel plane.
struct Plane {
    double a = 0;
    double b = 0;
    double c = 0;

    double at(double x, double y) const { return a * x + b * y + c; }
};

struct Triangle {
    // The edge functions, positive inside whichever way round the corners go: each is twice the
    // area of the triangle a point makes with one side, and the three add up to twice the area.
    Plane edges[3];
    double tolerance;    // how far outside an edge a pixel centre may lie and still be drawn
    Plane color[3];      // r, g, b interpolated from the corners by those areas
    std::int64_t box[4]; // first and last candidate column, first and last candidate row
};

bool isFinite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool isFinite(const Plane& plane) {
    return std::isfinite(plane.a) && std::isfinite(plane.b) && std::isfinite(plane.c);
}

// sign x cross(from - q, to - q) as a plane in q.
Plane edgePlane(Vec2 from, Vec2 to, double sign) {
    return {sign * (from.y - to.y), sign * (to.x - from.x), sign * cross(from, to)};
}

// The triangle in pixel space with its box of candidate pixels; false when it draws nothing.
bool makeTriangle(const LatticeGrid& grid, std::int64_t a, std::int64_t b, std::int64_t c, double width,
                  double height, Triangle& t) {
    const std::int64_t corners[3] = {a, b, c};
    Vec2 p[3];
    Vec3 colors[3];
    for (int k = 0; k < 3; ++k) {
        const Vec2 unit = grid.positions[std::size_t(corners[k])];
        p[k] = {unit.x * width, unit.y * height};
        colors[k] = grid.colors[std::size_t(corners[k])];
        if (!isFinite(p[k])) {
            return false;
        }
    }
    const double area = cross(p[1] - p[0], p[2] - p[0]);
    if (!(std::abs(area) > 1e-12)) {
        return false;
    }
    const double sign = area < 0 ? -1.0 : 1.0;
    const double absoluteArea = std::abs(area);
    t.tolerance = -0.001 * absoluteArea;
    t.edges[0] = edgePlane(p[1], p[2], sign);
    t.edges[1] = edgePlane(p[2], p[0], sign);
    t.edges[2] = edgePlane(p[0], p[1], sign);
    const double Vec3::*channels[3] = {&Vec3::x, &Vec3::y, &Vec3::z};
    for (int channel = 0; channel < 3; ++channel) {
        Plane& plane = t.color[channel];
        plane = {};
        for (int k = 0; k < 3; ++k) {
            const double weight = colors[k].*channels[channel] / absoluteArea;
            plane.a += weight * t.edges[k].a;
            plane.b += weight * t.edges[k].b;
            plane.c += weight * t.edges[k].c;
        }
    }
    // Sides too long for doubles to place a pixel against: nothing a lattice draws.
    for (int k = 0; k < 3; ++k) {
        if (!isFinite(t.edges[k]) || !isFinite(t.color[k])) {
            return false;
        }
    }
    // Limited in doubles first so the conversions never overflow.
    const double minX = std::max(std::floor(std::min({p[0].x, p[1].x, p[2].x})), 0.0);
    const double maxX = std::min(std::ceil(std::max({p[0].x, p[1].x, p[2].x})), width - 1);
    const double minY = std::max(std::floor(std::min({p[0].y, p[1].y, p[2].y})), 0.0);
    const double maxY = std::min(std::ceil(std::max({p[0].y, p[1].y, p[2].y})), height - 1);
    if (minX > maxX || minY > maxY) {
        return false;
    }
    t.box[0] = std::int64_t(minX);
    t.box[1] = std::int64_t(maxX);
    t.box[2] = std::int64_t(minY);
    t.box[3] = std::int64_t(maxY);
    return true;
}

// floor and ceil of a value known to lie well within the range of int64_t: the same results as
// std::floor and std::ceil, without the call to the library they take on processors before SSE 4.1.
std::int64_t floorToInt(double x) {
    const auto truncated = std::int64_t(x);
    return truncated - std::int64_t(double(truncated) > x);
}

std::int64_t ceilToInt(double x) {
    const auto truncated = std::int64_t(x);
    return truncated + std::int64_t(double(truncated) < x);
}

// The columns of row y whose pixel centres are drawn: on the inner side of every edge, within the
// tolerance. They are one run; nothing when first > last.
void coveredColumns(const Triangle& t, double y, std::int64_t& first, std::int64_t& last) {
    first = t.box[0];
    last = t.box[1];
    double rowEdges[3];
    for (int k = 0; k < 3; ++k) {
        const Plane& edge = t.edges[k];
        rowEdges[k] = edge.b * y + edge.c;
        if (edge.a == 0) {
            if (!(rowEdges[k] >= t.tolerance)) {
                last = first - 1;
                return;
            }
            continue;
        }
        // Where the edge reaches the tolerance, in columns, widened by one for rounding and
        // limited in doubles before converting; the tests below settle the ends.
        const double crossing =
            std::clamp((t.tolerance - rowEdges[k]) / edge.a - 0.5, double(first) - 1, double(last) + 1);
        if (edge.a > 0) {
            first = std::max(first, floorToInt(crossing) - 1);
        } else {
            last = std::min(last, ceilToInt(crossing) + 1);
        }
    }
    const auto inside = [&](std::int64_t column) {
        const double x = double(column) + 0.5;
        return t.edges[0].a * x + rowEdges[0] >= t.tolerance &&
               t.edges[1].a * x + rowEdges[1] >= t.tolerance && t.edges[2].a * x + rowEdges[2] >= t.tolerance;
    };
    while (first <= last && !inside(first)) {
        ++first;
    }
    while (last > first && !inside(last)) {
        --last;
    }
}

void drawTriangle(const Triangle& t, std::int64_t firstRow, std::int64_t lastRow, MeshFrame& frame,
                  std::int64_t frameFirstRow, unsigned char* covered, std::int64_t coveredFirstRow) {
    // The colour is linear across the triangle: a fixed step from one column to the next.
    const float stepR = float(t.color[0].a);
    const float stepG = float(t.color[1].a);
    const float stepB = float(t.color[2].a);
    float* values = frame.data().data();
    for (std::int64_t py = std::max(t.box[2], firstRow); py <= std::min(t.box[3], lastRow); ++py) {
        const double y = double(py) + 0.5;
        std::int64_t first = 0;
        std::int64_t last = 0;
        coveredColumns(t, y, first, last);
        if (first > last) {
            continue;
        }
        const double x = double(first) + 0.5;
        const float startR = float(t.color[0].at(x, y));
        const float startG = float(t.color[1].at(x, y));
        const float startB = float(t.color[2].at(x, y));
        float* out = values + ((py - frameFirstRow) * frame.width() + first) * 3;
        const std::int64_t count = last - first + 1;
        for (std::int64_t i = 0; i < count; ++i) {
            const float column = float(i);
            out[i * 3] = startR + column * stepR;
            out[i * 3 + 1] = startG + column * stepG;
            out[i * 3 + 2] = startB + column * stepB;
        }
        std::memset(covered + (py - coveredFirstRow) * frame.width() + first, 1, std::size_t(count));
    }
}

// Rows a span of pixel rows from top to bottom can reach, as a lattice cell's corners give them.
struct RowSpan {
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();

    bool mayReach(std::int64_t first, std::int64_t end) const {
        return std::ceil(bottom) >= double(first) && std::floor(top) < double(end);
    }
};

// The rows the corners reach; every row when one of them is not a number, which leaves the
// triangle to makeTriangle.
template <typename Corners>
RowSpan cornerRows(const LatticeGrid& grid, const Corners& corners, double height) {
    RowSpan span{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const std::int64_t corner : corners) {
        const double y = grid.positions[std::size_t(corner)].y * height;
        if (!std::isfinite(y)) {
            return RowSpan{};
        }
        span.top = std::min(span.top, y);
        span.bottom = std::max(span.bottom, y);
    }
    return span;
}

// For each row of lattice cells, the rows its cells' corners reach: a band skips the lattice rows
// far from it without looking at their cells, which a narrow band would otherwise spend most of
// its time on. A row of cells reaches at least what each of its cells does.
std::vector<RowSpan> latticeRowSpans(const LatticeGrid& grid, double height) {
    std::vector<RowSpan> spans;
    std::vector<std::int64_t> corners;
    for (std::int64_t i = 0; i + 1 < grid.height; ++i) {
        corners.clear();
        for (std::int64_t j = 0; j < grid.width; ++j) {
            corners.push_back(grid.index(i, j));
            corners.push_back(grid.index(i + 1, j));
        }
        spans.push_back(cornerRows(grid, corners, height));
    }
    return spans;
}

// The fewest rows a band takes: each band makes again every triangle that reaches it, and a
// lattice cell is many rows high, so bands of a row or two (what a busy machine's idle threads
// split the work into) would make each triangle over and over.
constexpr std::int64_t minimumBandRows = 16;

} // namespace

void rasterizeLattice(const LatticeGrid& grid, MeshFrame& frame, const LatticeBandFinish& finish) {
    rasterizeLatticeRows(grid, frame, 0, frame.height(), finish);
}

void rasterizeLatticeRows(const LatticeGrid& grid, MeshFrame& frame, std::int64_t firstRow,
                          std::int64_t pictureHeight, const LatticeBandFinish& finish) {
    if (frame.isEmpty()) {
        return;
    }
    const double width = double(frame.width());
    const double height = double(pictureHeight);
    const bool hasCells = grid.width >= 2 && grid.height >= 2;
    const std::vector<RowSpan> latticeRows =
        hasCells ? latticeRowSpans(grid, height) : std::vector<RowSpan>();
    // Each band makes the triangles that reach it as it goes, in the lattice's order: no list of
    // every triangle to write first (megabytes a small render would spend most of its time on),
    // and the same pixels, since a band draws the same triangles in the same order.
    const auto drawBand = [&](std::int64_t first, std::int64_t end) {
        std::vector<unsigned char> covered(std::size_t((end - first) * frame.width()), 0);
        const auto draw = [&](std::int64_t a, std::int64_t b, std::int64_t c) {
            Triangle t;
            if (makeTriangle(grid, a, b, c, width, height, t) && t.box[3] >= first && t.box[2] < end) {
                drawTriangle(t, first, end - 1, frame, firstRow, covered.data(), first);
            }
        };
        for (std::int64_t i = 0; hasCells && i + 1 < grid.height; ++i) {
            if (!latticeRows[std::size_t(i)].mayReach(first, end)) {
                continue;
            }
            for (std::int64_t j = 0; j + 1 < grid.width; ++j) {
                const std::int64_t topLeft = grid.index(i, j);
                const std::int64_t topRight = grid.index(i, j + 1);
                const std::int64_t bottomRight = grid.index(i + 1, j + 1);
                const std::int64_t bottomLeft = grid.index(i + 1, j);
                const std::array<std::int64_t, 4> corners = {topLeft, topRight, bottomRight, bottomLeft};
                if (cornerRows(grid, corners, height).mayReach(first, end)) {
                    draw(topLeft, topRight, bottomRight);
                    draw(topLeft, bottomRight, bottomLeft);
                }
            }
        }
        if (finish) {
            finish(first, end, covered.data());
        }
    };
    parallelRows(
        frame.height(),
        [&](std::int64_t first, std::int64_t end) { drawBand(first + firstRow, end + firstRow); },
        minimumBandRows);
}
