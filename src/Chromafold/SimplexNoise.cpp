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

namespace SimplexNoise {

namespace {

// Two doubles (an SSE register) worked on at once with the very operations snoise does on one, in the same
// order, so that each lane rounds as snoise does.
using Lanes = double __attribute__((vector_size(16)));
using LaneMask = decltype(Lanes{} < Lanes{});

Lanes splat(double value) {
    return Lanes{value, value};
}

// 1.0 where `mask` holds, else 0.0: step's result.
Lanes oneWhere(LaneMask mask) {
    return Lanes(mask & LaneMask(splat(1)));
}

Lanes select(LaneMask mask, Lanes yes, Lanes no) {
    return Lanes((mask & LaneMask(yes)) | (~mask & LaneMask(no)));
}

// std::floor of each lane: below 2^52 in size a double rounds to a whole number by adding and
// taking away 2^52 (with the sign put back, so -0.3 gives -0 before the step down and -0 stays -0);
// from there on, and for NaN, every double is whole already.
Lanes floorOf(Lanes x) {
    const Lanes wholeFrom = splat(4503599627370496.0); // 2^52
    const LaneMask sign = LaneMask(splat(-0.0));
    const Lanes size = Lanes(LaneMask(x) & ~sign);
    Lanes rounded = (size + wholeFrom) - wholeFrom;
    rounded = Lanes((LaneMask(rounded) & ~sign) | (LaneMask(x) & sign));
    rounded = select(rounded > x, rounded - splat(1), rounded);
    return select(size < wholeFrom, rounded, x);
}

Lanes mod289Of(Lanes x) {
    return x - splat(289) * floorOf(x / splat(289));
}

struct Lanes3 {
    Lanes x, y, z;
};

Lanes dotOf(const Lanes3& a, const Lanes3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// std::min and std::max as the standard defines them: the first unless the second is smaller (or
// larger).
Lanes minOf(Lanes a, Lanes b) {
    return select(b < a, b, a);
}
Lanes maxOf(Lanes a, Lanes b) {
    return select(a < b, b, a);
}

// Two points, or false with nothing written where a lane is too far out for the tables (or not a
// number): snoise takes those.
bool snoiseTwo(const double* px, const double* py, const double* pz, double* out) {
    const Lanes x{px[0], px[1]};
    const Lanes y{py[0], py[1]};
    const Lanes z{pz[0], pz[1]};
    const Lanes skew = (x + y + z) / splat(3);
    const Lanes ix = floorOf(x + skew);
    const Lanes iy = floorOf(y + skew);
    const Lanes iz = floorOf(z + skew);
    const Lanes unskew = (ix + iy + iz) / splat(6);
    const Lanes3 x0{x - ix + unskew, y - iy + unskew, z - iz + unskew};

    const Lanes3 g{oneWhere(x0.x >= x0.y), oneWhere(x0.y >= x0.z), oneWhere(x0.z >= x0.x)};
    const Lanes3 l{splat(1) - g.x, splat(1) - g.y, splat(1) - g.z};
    const Lanes3 i1{minOf(g.x, l.z), minOf(g.y, l.x), minOf(g.z, l.y)};
    const Lanes3 i2{maxOf(g.x, l.z), maxOf(g.y, l.x), maxOf(g.z, l.y)};
    const Lanes sixth = splat(1.0 / 6);
    const Lanes third = splat(1.0 / 3);
    const Lanes half = splat(0.5);
    const Lanes3 corners[4] = {x0,
                               {x0.x - i1.x + sixth, x0.y - i1.y + sixth, x0.z - i1.z + sixth},
                               {x0.x - i2.x + third, x0.y - i2.y + third, x0.z - i2.z + third},
                               {x0.x - half, x0.y - half, x0.z - half}};

    const Lanes hx = mod289Of(ix);
    const Lanes hy = mod289Of(iy);
    const Lanes hz = mod289Of(iz);
    const LaneMask inside = (hx >= splat(0)) & (hx < splat(289)) & (hy >= splat(0)) & (hy < splat(289)) &
                            (hz >= splat(0)) & (hz < splat(289));
    if ((inside[0] & inside[1]) == 0) {
        return false;
    }
    const Tables& table = tables();
    Lanes3 gradients[4];
    for (int lane = 0; lane < 2; ++lane) {
        const int cx = int(hx[lane]);
        const int cy = int(hy[lane]);
        const int cz = int(hz[lane]);
        const int steps[4][3] = {{0, 0, 0},
                                 {int(i1.x[lane]), int(i1.y[lane]), int(i1.z[lane])},
                                 {int(i2.x[lane]), int(i2.y[lane]), int(i2.z[lane])},
                                 {1, 1, 1}};
        for (int k = 0; k < 4; ++k) {
            const int hash = table.permuted[std::size_t(
                table
                    .permuted[std::size_t(table.permuted[std::size_t(cz + steps[k][2])] + cy + steps[k][1])] +
                cx + steps[k][0])];
            const Vec3 gradient = table.gradients[std::size_t(hash)];
            gradients[k].x[lane] = gradient.x;
            gradients[k].y[lane] = gradient.y;
            gradients[k].z[lane] = gradient.z;
        }
    }
    Lanes result = splat(0);
    for (int k = 0; k < 4; ++k) {
        const Lanes m = maxOf(splat(0.6) - dotOf(corners[k], corners[k]), splat(0));
        const Lanes m2 = m * m;
        result += m2 * m2 * dotOf(gradients[k], corners[k]);
    }
    result = splat(42) * result;
    for (int lane = 0; lane < 2; ++lane) {
        out[lane] = result[lane];
    }
    return true;
}

} // namespace

void snoiseMany(const double* x, const double* y, const double* z, double* out, std::size_t count) {
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        if (!snoiseTwo(x + i, y + i, z + i, out + i)) {
            for (std::size_t k = i; k < i + 2; ++k) {
                out[k] = snoise({x[k], y[k], z[k]});
            }
        }
    }
    for (; i < count; ++i) {
        out[i] = snoise({x[i], y[i], z[i]});
    }
}

} // namespace SimplexNoise
