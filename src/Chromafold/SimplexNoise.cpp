#include "Chromafold/SimplexNoise.h"

#include <array>
#include <cmath>

namespace SimplexNoise {

namespace {

double mod289(double x) {
    return x - 289 * std::floor(x / 289);
}

double permute(double x) {
    const double y = (34 * x + 1) * x;
    return y - 289 * std::floor(y / 289);
}

double taylorInvSqrt(double r) {
    return 1.79284291400159 - 0.85373472095314 * r;
}

// 1 where x >= edge, else 0.
double step(double edge, double x) {
    return x >= edge ? 1 : 0;
}

// Gradients from a 7 x 7 ring mapped onto an octahedron.
Vec3 gradientOf(double hash) {
    const double nsX = 2.0 / 7;
    const double nsY = -13.0 / 14;
    const double nsZ = 1.0 / 7;
    const double j = hash - 49 * std::floor(hash * nsZ * nsZ);
    const double xPart = std::floor(j * nsZ);
    const double yPart = std::floor(j - 7 * xPart);
    const double gx = xPart * nsX + nsY;
    const double gy = yPart * nsX + nsY;
    const double h = 1 - std::abs(gx) - std::abs(gy);
    const double sh = -step(h, 0);
    const Vec3 gradient{gx + (std::floor(gx) * 2 + 1) * sh, gy + (std::floor(gy) * 2 + 1) * sh, h};
    return gradient * taylorInvSqrt(dot(gradient, gradient));
}

// The hash and the gradient take whole numbers below 2 x 289 only, so both are tables worked out
// once with the very same arithmetic: the noise stays bit for bit what the formula gives.
struct Tables {
    std::array<int, 2 * 289> permuted;
    std::array<Vec3, 289> gradients;

    Tables() {
        for (int x = 0; x < int(permuted.size()); ++x) {
            permuted[std::size_t(x)] = int(permute(double(x)));
        }
        for (int hash = 0; hash < int(gradients.size()); ++hash) {
            gradients[std::size_t(hash)] = gradientOf(double(hash));
        }
    }
};

const Tables& tables() {
    static const Tables shared;
    return shared;
}

} // namespace

double snoise(Vec3 p) {
    // Skew into the simplex grid and find the first corner.
    const double skew = (p.x + p.y + p.z) / 3;
    Vec3 i{std::floor(p.x + skew), std::floor(p.y + skew), std::floor(p.z + skew)};
    const double unskew = (i.x + i.y + i.z) / 6;
    const Vec3 x0{p.x - i.x + unskew, p.y - i.y + unskew, p.z - i.z + unskew};

    // The order of the other corners.
    const Vec3 g{step(x0.y, x0.x), step(x0.z, x0.y), step(x0.x, x0.z)};
    const Vec3 l{1 - g.x, 1 - g.y, 1 - g.z};
    const Vec3 i1{std::min(g.x, l.z), std::min(g.y, l.x), std::min(g.z, l.y)};
    const Vec3 i2{std::max(g.x, l.z), std::max(g.y, l.x), std::max(g.z, l.y)};
    const Vec3 sixth{1.0 / 6, 1.0 / 6, 1.0 / 6};
    const Vec3 third{1.0 / 3, 1.0 / 3, 1.0 / 3};
    const std::array<Vec3, 4> corners{x0, x0 - i1 + sixth, x0 - i2 + third, x0 - Vec3{0.5, 0.5, 0.5}};

    // Hash the four corners.
    i = {mod289(i.x), mod289(i.y), mod289(i.z)};
    const auto contribution = [&](std::size_t k, Vec3 gradient) {
        const double m = std::max(0.6 - dot(corners[k], corners[k]), 0.0);
        const double m2 = m * m;
        return m2 * m2 * dot(gradient, corners[k]);
    };
    double result = 0;
    if (!(i.x >= 0 && i.x < 289 && i.y >= 0 && i.y < 289 && i.z >= 0 && i.z < 289)) {
        // Too far out (or not a number) for whole-number corners: the formula as it stands.
        const std::array<double, 4> iz{i.z, i.z + i1.z, i.z + i2.z, i.z + 1};
        const std::array<double, 4> iy{i.y, i.y + i1.y, i.y + i2.y, i.y + 1};
        const std::array<double, 4> ix{i.x, i.x + i1.x, i.x + i2.x, i.x + 1};
        for (std::size_t k = 0; k < 4; ++k) {
            result += contribution(k, gradientOf(permute(permute(permute(iz[k]) + iy[k]) + ix[k])));
        }
        return 42 * result;
    }
    const int ix = int(i.x);
    const int iy = int(i.y);
    const int iz = int(i.z);
    const std::array<int, 4> cz{iz, iz + int(i1.z), iz + int(i2.z), iz + 1};
    const std::array<int, 4> cy{iy, iy + int(i1.y), iy + int(i2.y), iy + 1};
    const std::array<int, 4> cx{ix, ix + int(i1.x), ix + int(i2.x), ix + 1};

    const Tables& table = tables();
    for (std::size_t k = 0; k < 4; ++k) {
        const int hash = table.permuted[std::size_t(
            table.permuted[std::size_t(table.permuted[std::size_t(cz[k])] + cy[k])] + cx[k])];
        result += contribution(k, table.gradients[std::size_t(hash)]);
    }
    return 42 * result;
}

} // namespace SimplexNoise
