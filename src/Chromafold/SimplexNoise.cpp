#include "Chromafold/SimplexNoise.h"

#include <array>
#include <cmath>
#include <cstring>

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

// `count` doubles worked on at once with the very operations snoise does on one, in the same order,
// so that each lane rounds as snoise does: two fill an SSE register, four an AVX one. The helpers
// are always inlined, so that the four-lane ones become AVX code in the one function compiled for
// AVX2 and no call passes an AVX register (the file is built without GCC's note about that ABI).
template <int count> struct LaneTypes;
template <> struct LaneTypes<2> {
    using Lanes = double __attribute__((vector_size(16)));
    using Mask = decltype(Lanes{} < Lanes{});
};
template <> struct LaneTypes<4> {
    using Lanes = double __attribute__((vector_size(32)));
    using Mask = decltype(Lanes{} < Lanes{});
};
template <int count> using Lanes = typename LaneTypes<count>::Lanes;
template <int count> using LaneMask = typename LaneTypes<count>::Mask;

template <int count> [[gnu::always_inline]] inline Lanes<count> splat(double value) {
    Lanes<count> lanes{};
    for (int lane = 0; lane < count; ++lane) {
        lanes[lane] = value;
    }
    return lanes;
}

// 1.0 where `mask` holds, else 0.0: step's result.
template <int count> [[gnu::always_inline]] inline Lanes<count> oneWhere(LaneMask<count> mask) {
    return Lanes<count>(mask & LaneMask<count>(splat<count>(1)));
}

template <int count>
[[gnu::always_inline]] inline Lanes<count> select(LaneMask<count> mask, Lanes<count> yes, Lanes<count> no) {
    return Lanes<count>((mask & LaneMask<count>(yes)) | (~mask & LaneMask<count>(no)));
}

// std::floor of each lane: below 2^52 in size a double rounds to a whole number by adding and
// taking away 2^52 (with the sign put back, so -0.3 gives -0 before the step down and -0 stays -0);
// from there on, and for NaN, every double is whole already.
template <int count> [[gnu::always_inline]] inline Lanes<count> floorOf(Lanes<count> x) {
    const Lanes<count> wholeFrom = splat<count>(4503599627370496.0); // 2^52
    const LaneMask<count> sign = LaneMask<count>(splat<count>(-0.0));
    const Lanes<count> size = Lanes<count>(LaneMask<count>(x) & ~sign);
    Lanes<count> rounded = (size + wholeFrom) - wholeFrom;
    rounded = Lanes<count>((LaneMask<count>(rounded) & ~sign) | (LaneMask<count>(x) & sign));
    rounded = select<count>(rounded > x, rounded - splat<count>(1), rounded);
    return select<count>(size < wholeFrom, rounded, x);
}

template <int count> [[gnu::always_inline]] inline Lanes<count> mod289Of(Lanes<count> x) {
    return x - splat<count>(289) * floorOf<count>(x / splat<count>(289));
}

template <int count> struct Lanes3 { Lanes<count> x, y, z; };

template <int count>
[[gnu::always_inline]] inline Lanes<count> dotOf(const Lanes3<count>& a, const Lanes3<count>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// std::min and std::max as the standard defines them: the first unless the second is smaller (or
// larger).
template <int count> [[gnu::always_inline]] inline Lanes<count> minOf(Lanes<count> a, Lanes<count> b) {
    return select<count>(b < a, b, a);
}
template <int count> [[gnu::always_inline]] inline Lanes<count> maxOf(Lanes<count> a, Lanes<count> b) {
    return select<count>(a < b, b, a);
}

// `count` points, or false with nothing written where a lane is too far out for the tables (or not
// a number): snoise takes those.
template <int count>
[[gnu::always_inline]] inline bool snoiseLanes(const double* px, const double* py, const double* pz,
                                               double* out) {
    using L = Lanes<count>;
    using L3 = Lanes3<count>;
    L x, y, z;
    std::memcpy(&x, px, sizeof x);
    std::memcpy(&y, py, sizeof y);
    std::memcpy(&z, pz, sizeof z);
    const L skew = (x + y + z) / splat<count>(3);
    const L ix = floorOf<count>(x + skew);
    const L iy = floorOf<count>(y + skew);
    const L iz = floorOf<count>(z + skew);
    const L unskew = (ix + iy + iz) / splat<count>(6);
    const L3 x0{x - ix + unskew, y - iy + unskew, z - iz + unskew};

    const L3 g{oneWhere<count>(x0.x >= x0.y), oneWhere<count>(x0.y >= x0.z), oneWhere<count>(x0.z >= x0.x)};
    const L one = splat<count>(1);
    const L3 l{one - g.x, one - g.y, one - g.z};
    const L3 i1{minOf<count>(g.x, l.z), minOf<count>(g.y, l.x), minOf<count>(g.z, l.y)};
    const L3 i2{maxOf<count>(g.x, l.z), maxOf<count>(g.y, l.x), maxOf<count>(g.z, l.y)};
    const L sixth = splat<count>(1.0 / 6);
    const L third = splat<count>(1.0 / 3);
    const L half = splat<count>(0.5);
    const L3 corners[4] = {x0,
                           {x0.x - i1.x + sixth, x0.y - i1.y + sixth, x0.z - i1.z + sixth},
                           {x0.x - i2.x + third, x0.y - i2.y + third, x0.z - i2.z + third},
                           {x0.x - half, x0.y - half, x0.z - half}};

    const L hx = mod289Of<count>(ix);
    const L hy = mod289Of<count>(iy);
    const L hz = mod289Of<count>(iz);
    const L zero = splat<count>(0);
    const L wrap = splat<count>(289);
    const LaneMask<count> inside =
        (hx >= zero) & (hx < wrap) & (hy >= zero) & (hy < wrap) & (hz >= zero) & (hz < wrap);
    for (int lane = 0; lane < count; ++lane) {
        if (inside[lane] == 0) {
            return false;
        }
    }
    const Tables& table = tables();
    // Each corner's gradient, a row of lanes for each of x, y and z.
    double gradientParts[4][3][count];
    for (int lane = 0; lane < count; ++lane) {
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
            gradientParts[k][0][lane] = gradient.x;
            gradientParts[k][1][lane] = gradient.y;
            gradientParts[k][2][lane] = gradient.z;
        }
    }
    L3 gradients[4];
    for (int k = 0; k < 4; ++k) {
        std::memcpy(&gradients[k].x, gradientParts[k][0], sizeof(L));
        std::memcpy(&gradients[k].y, gradientParts[k][1], sizeof(L));
        std::memcpy(&gradients[k].z, gradientParts[k][2], sizeof(L));
    }
    L result = zero;
    for (int k = 0; k < 4; ++k) {
        const L m = maxOf<count>(splat<count>(0.6) - dotOf<count>(corners[k], corners[k]), zero);
        const L m2 = m * m;
        result += m2 * m2 * dotOf<count>(gradients[k], corners[k]);
    }
    result = splat<count>(42) * result;
    std::memcpy(out, &result, sizeof result);
    return true;
}

template <int count>
[[gnu::always_inline]] inline void snoiseInLanes(const double* x, const double* y, const double* z,
                                                 double* out, std::size_t points) {
    std::size_t i = 0;
    for (; i + count <= points; i += count) {
        if (!snoiseLanes<count>(x + i, y + i, z + i, out + i)) {
            for (std::size_t k = i; k < i + count; ++k) {
                out[k] = snoise({x[k], y[k], z[k]});
            }
        }
    }
    for (; i < points; ++i) {
        out[i] = snoise({x[i], y[i], z[i]});
    }
}

void snoiseInTwoLanes(const double* x, const double* y, const double* z, double* out, std::size_t points) {
    snoiseInLanes<2>(x, y, z, out, points);
}

[[gnu::target("avx2")]] void snoiseInFourLanes(const double* x, const double* y, const double* z, double* out,
                                               std::size_t points) {
    snoiseInLanes<4>(x, y, z, out, points);
}

} // namespace

void snoiseMany(const double* x, const double* y, const double* z, double* out, std::size_t count,
                NoiseLanes lanes) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (lanes == NoiseLanes::widest && avx2) {
        snoiseInFourLanes(x, y, z, out, count);
    } else {
        snoiseInTwoLanes(x, y, z, out, count);
    }
}

} // namespace SimplexNoise
