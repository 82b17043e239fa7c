#include "Chromafold/Rasterizer.h"

#include "Chromafold/ParallelRows.h"

#include <algorithm>
#include <cmath>

namespace {

struct Triangle {
    Vec2 p[3];
    Vec3 c[3];
    double area;         // doubled signed area
    std::int64_t box[4]; // first and last candidate column, first and last candidate row
};

bool isFinite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The triangle in pixel space with its box of candidate pixels; false when it draws nothing.
bool makeTriangle(const LatticeGrid& grid, std::int64_t a, std::int64_t b, std::int64_t c, double width,
                  double height, Triangle& t) {
    const std::int64_t corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const Vec2 unit = grid.positions[std::size_t(corners[k])];
        t.p[k] = {unit.x * width, unit.y * height};
        t.c[k] = grid.colors[std::size_t(corners[k])];
        if (!isFinite(t.p[k])) {
            return false;
        }
    }
    t.area = cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
    if (!(std::abs(t.area) > 1e-12)) {
        return false;
    }
    // Limited in doubles first so the conversions never overflow.
    const double minX = std::max(std::floor(std::min({t.p[0].x, t.p[1].x, t.p[2].x})), 0.0);
    const double maxX = std::min(std::ceil(std::max({t.p[0].x, t.p[1].x, t.p[2].x})), width - 1);
    const double minY = std::max(std::floor(std::min({t.p[0].y, t.p[1].y, t.p[2].y})), 0.0);
    const double maxY = std::min(std::ceil(std::max({t.p[0].y, t.p[1].y, t.p[2].y})), height - 1);
    if (minX > maxX || minY > maxY) {
        return false;
    }
    t.box[0] = std::int64_t(minX);
    t.box[1] = std::int64_t(maxX);
    t.box[2] = std::int64_t(minY);
    t.box[3] = std::int64_t(maxY);
    return true;
}

void drawTriangle(const Triangle& t, std::int64_t firstRow, std::int64_t lastRow, MeshFrame& frame,
                  unsigned char* covered) {
    const double absoluteArea = std::abs(t.area);
    const double sign = t.area < 0 ? -1.0 : 1.0;
    const double tolerance = -0.001 * absoluteArea;
    for (std::int64_t py = std::max(t.box[2], firstRow); py <= std::min(t.box[3], lastRow); ++py) {
        for (std::int64_t px = t.box[0]; px <= t.box[1]; ++px) {
            const Vec2 q{double(px) + 0.5, double(py) + 0.5};
            const double e0 = sign * cross(t.p[1] - q, t.p[2] - q);
            const double e1 = sign * cross(t.p[2] - q, t.p[0] - q);
            const double e2 = sign * cross(t.p[0] - q, t.p[1] - q);
            if (e0 >= tolerance && e1 >= tolerance && e2 >= tolerance) {
                frame.setPixel(px, py, (t.c[0] * e0 + t.c[1] * e1 + t.c[2] * e2) / absoluteArea);
                if (covered != nullptr) {
                    covered[py * frame.width() + px] = 1;
                }
            }
        }
    }
}

} // namespace

void rasterizeLattice(const LatticeGrid& grid, MeshFrame& frame, std::vector<unsigned char>* covered) {
    if (frame.isEmpty() || grid.width < 2 || grid.height < 2) {
        return;
    }
    unsigned char* coverage = nullptr;
    if (covered != nullptr) {
        covered->assign(std::size_t(frame.width() * frame.height()), 0);
        coverage = covered->data();
    }
    const double width = double(frame.width());
    const double height = double(frame.height());
    std::vector<Triangle> triangles;
    triangles.reserve(std::size_t((grid.width - 1) * (grid.height - 1) * 2));
    for (std::int64_t i = 0; i + 1 < grid.height; ++i) {
        for (std::int64_t j = 0; j + 1 < grid.width; ++j) {
            const std::int64_t topLeft = grid.index(i, j);
            const std::int64_t topRight = grid.index(i, j + 1);
            const std::int64_t bottomRight = grid.index(i + 1, j + 1);
            const std::int64_t bottomLeft = grid.index(i + 1, j);
            Triangle t;
            if (makeTriangle(grid, topLeft, topRight, bottomRight, width, height, t)) {
                triangles.push_back(t);
            }
            if (makeTriangle(grid, topLeft, bottomRight, bottomLeft, width, height, t)) {
                triangles.push_back(t);
            }
        }
    }
    parallelRows(frame.height(), [&](std::int64_t first, std::int64_t end) {
        for (const Triangle& t : triangles) {
            if (t.box[3] >= first && t.box[2] < end) {
                drawTriangle(t, first, end - 1, frame, coverage);
            }
        }
    });
}
