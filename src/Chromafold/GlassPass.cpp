/*
 * Renders the glass effect on the CPU, pixel by pixel. A pixel's position is centred, stretched by
 * the aspect ratio and turned into pattern space, where its strip or cell gives a surface normal
 * and a rim value. These bend a ray into an offset at which the source picture is read, with
 * optional frost blur, colour dispersion and a brighter rim. The kernel fills its weights at
 * construction and only reads its state afterwards.
 */
#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

Vec2 rotate2(Vec2 v, double a) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

double glassHash(Vec2 p) {
    return fract(std::sin(p.x * 127.1 + p.y * 311.7) * 43758.5453);
}

// Log-sum-exp: exceeds the larger input by at most ln 2 / kappa, when both are equal. A larger
// kappa comes closer to the plain maximum.
double smoothMax2(Vec2 a, double kappa) {
    return std::log(std::exp(kappa * a.x) + std::exp(kappa * a.y)) / kappa;
}

double signOrPositive(double x) {
    return x < 0 ? -1 : 1;
}

// The side of a cell's middle line a point is on, easing from -1 to 1 across a band a tenth of the
// cell wide: a rounded tile's surface has no crease along its middle lines, where a hard flip of
// the normal drew a hairline.
double sideOfMiddle(double l) {
    constexpr double halfBand = 0.05;
    return l / std::sqrt(l * l + halfBand * halfBand);
}

// The surface of the glass at a point of pattern space.
struct GlassSurface {
    Vec2 normal;
    double rim;       // 1 inside a cell, falling towards its border
    double variation; // per strip or cell, 0.9...1.1
};

class GlassKernel {
public:
    GlassKernel(const GlassEffect& effect, const MeshFrame& frame)
        : m_effect(effect), m_frame(frame), m_theta(effect.angle * std::numbers::pi / 180),
          m_width(double(frame.width())), m_height(double(frame.height())),
          m_aspect(m_width / m_height), m_pixel{1 / m_width, 1 / m_height} {
        // Dispersion weights depend only on the sample index: worked out once per pass.
        const int count = effect.frost <= 0.01 ? 24 : (effect.frost < 1 ? 12 : 8);
        // t runs from 0 to 1, so the red, green and blue weights peak at the start, middle and
        // end. Frost lowers the count because each step then costs many reads: 12 × 15 = 180, or 8
        // × 20 = 160 at full frost.
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / (count - 1);
            m_dispersionWeights.push_back({std::exp(-4 * t * t), std::exp(-4 * (t - 0.5) * (t - 0.5)),
                                           std::exp(-4 * (t - 1) * (t - 1))});
        }
    }

    Vec3 operator()(std::int64_t x, std::int64_t y) const {
        const Vec2 uv = pixelUV(x, y, m_frame);
        const Vec2 c = uv - Vec2{0.5, 0.5};
        const Vec2 rho = rotate2({c.x * m_aspect, c.y}, m_theta);
        if (m_effect.shape == GlassEffect::Shape::strips) {
            // A pixel straddling a strip boundary blends both sides by coverage: clean diagonal edges.
            const double cells = m_effect.cells;
            const double sp = rho.x * cells;
            // How far sp can move across one pixel. With sp = 3.1 and a footprint of 0.4, b is 3
            // and below is 0.5 - 0.1 / 0.4 = 0.25: a quarter of the colour comes from strip 2.
            const double footprint = cells * (std::abs(m_aspect * std::cos(m_theta)) / m_width +
                                              std::abs(std::sin(m_theta)) / m_height);
            const double b = std::round(sp);
            const double below = 0.5 + (b - sp) / std::max(footprint, 1e-9);
            if (below > 0 && below < 1) {
                // The small step off the boundary makes pattern pick the strip on each side; uv
                // stays the pixel's own.
                const Vec3 lo = shade({(b - 0.001) / cells, rho.y}, uv);
                const Vec3 hi = shade({(b + 0.001) / cells, rho.y}, uv);
                return ColorMath::clamp01(mix(hi, lo, below));
            }
        }
        return ColorMath::clamp01(shade(rho, uv));
    }

private:
    GlassSurface pattern(Vec2 rho) const {
        const GlassEffect& e = m_effect;
        if (e.shape == GlassEffect::Shape::strips) {
            const double sp = rho.x * e.cells;
            // t goes from -1 to 1 across the strip. At -0.5 the normal is -0.707 and the rim
            // 0.707; in the middle the glass is flat.
            const double t = (fract(sp) - 0.5) * 2;
            const double v = glassHash({std::floor(sp), 0}) * 0.2 + 0.9;
            return {{std::sin(t * std::numbers::pi / 2), 0}, std::cos(t * std::numbers::pi / 2), v};
        }
        const Vec2 q = rho * e.cells;
        const Vec2 l{fract(q.x) - 0.5, fract(q.y) - 0.5};
        const Vec2 a{std::abs(l.x), std::abs(l.y)};
        double dist;
        Vec2 normal;
        if (e.cornerRadius > 0.001) {
            // A corner radius of 0.2 gives kappa = 1 / 0.41 = 2.44. At the cell's centre the
            // smooth maximum is then 0.284, so dist is 0.216 rather than 0.5.
            const double kappa = 1 / (e.cornerRadius * 2 + 0.01);
            const double here = smoothMax2(a, kappa);
            dist = 0.5 - here;
            const double epsilon = 0.005;
            const Vec2 grad = Vec2{smoothMax2(a + Vec2{epsilon, 0}, kappa) - here,
                                   smoothMax2(a + Vec2{0, epsilon}, kappa) - here} /
                              epsilon;
            if (length(grad) > 0.01) {
                // The gradient was taken on absolute coordinates; this restores the direction for
                // each quadrant.
                normal = grad / length(grad) * Vec2{sideOfMiddle(l.x), sideOfMiddle(l.y)};
            }
        } else {
            dist = 0.5 - std::max(a.x, a.y);
            normal = a.x > a.y ? Vec2{signOrPositive(l.x), 0} : Vec2{0, signOrPositive(l.y)};
        }
        if (dist < 0) {
            return {{0, 0}, 0, 1};
        }
        double rim = 1;
        if (e.bevel > 0.001) {
            // Halfway into the bevel s is 0.5, which halves the normal; past the bevel the tile is
            // flat.
            const double s = smoothstep(0, e.bevel, dist);
            normal = normal * (1 - s);
            rim = clamp(s, 0.0, 1.0);
        } else {
            normal = {0, 0};
        }
        return {normal, rim, glassHash({std::floor(q.x), std::floor(q.y)}) * 0.2 + 0.9};
    }

    Vec3 sampleWithFrost(Vec2 uv) const {
        const double frost = m_effect.frost;
        if (frost < 0.01) {
            return m_frame.sample(uv);
        }
        const double base = frost * 20;
        const auto kawase = [&](double r) {
            const Vec2 dx{r / m_width, 0};
            const Vec2 dy{0, r / m_height};
            // The weights add up to 1 (0.4 + 4 × 0.15), so blurring keeps the brightness.
            return m_frame.sample(uv) * 0.4 + (m_frame.sample(uv - dx) + m_frame.sample(uv + dx) +
                                               m_frame.sample(uv - dy) + m_frame.sample(uv + dy)) *
                                                  0.15;
        };
        if (frost < 1) {
            return kawase(0.3 * base) * 0.2 + kawase(0.6 * base) * 0.3 + kawase(base) * 0.5;
        }
        return kawase(0.25 * base) * 0.1 + kawase(0.5 * base) * 0.2 + kawase(0.75 * base) * 0.3 +
               kawase(base) * 0.4;
    }

    Vec3 shade(Vec2 rho, Vec2 uv) const {
        const GlassEffect& e = m_effect;
        const GlassSurface surface = pattern(rho);
        // Undoes the turn into pattern space, then the aspect stretch of x, so the offset applies
        // to picture axes.
        Vec2 n = rotate2(surface.normal, -m_theta);
        n.x = n.x / m_aspect;
        n = n * surface.variation;
        const double cosTheta = std::max(surface.rim, 0.1);

        // Refract the straight-down ray through the surface normal.
        const Vec2 incident{0, -1};
        const double eta = 1 / e.ior;
        const double cosI = -dot(incident, n);
        const double k = eta * eta * (1 - cosI * cosI);
        // Above 1 the ray is totally reflected, and the square root below would have a negative
        // argument.
        const Vec2 refracted = k > 1 ? incident - n * (2 * dot(n, incident))
                                     : incident * eta + n * (eta * cosI - std::sqrt(1 - k));
        const double boost = 1 + (1 - surface.rim) * 0.3;
        // Flat glass shifts the picture too: with a zero normal and an ior of 1.5 the difference
        // is (0, 1/3), so a distortion of 30 at rim 1 reads 5 pixels further along y.
        const Vec2 offset = (refracted - incident) * m_pixel * (e.distortion * 0.5 * boost);

        Vec3 color;
        if (e.aberration < 0.01) {
            color = sampleWithFrost(uv + offset);
        } else {
            // Dispersion: red favours the short end of the offset, blue the long end.
            const double dispersion = e.aberration * 0.5;
            const int count = int(m_dispersionWeights.size());
            Vec3 sum, weightSum;
            for (int i = 0; i < count; ++i) {
                const double t = double(i) / (count - 1);
                const double scale = 1 + (t - 0.5) * 2 * dispersion;
                const Vec3 s = sampleWithFrost(uv + offset * scale);
                const Vec3 w = m_dispersionWeights[std::size_t(i)];
                sum += s * w;
                weightSum += w;
            }
            // Dividing each channel by its own weight sum keeps a uniform grey area grey.
            color = sum / Vec3{std::max(weightSum.x, 0.001), std::max(weightSum.y, 0.001),
                               std::max(weightSum.z, 0.001)};
        }
        if (e.fresnel > 0.01) {
            // Schlick's approximation: an ior of 1.5 gives r0 = 0.04, and f rises from there to
            // about 0.61 at the rim, where cosTheta stops at 0.1.
            const double r0 = ((1 - e.ior) / (1 + e.ior)) * ((1 - e.ior) / (1 + e.ior));
            const double f = r0 + (1 - r0) * std::pow(1 - cosTheta, 5);
            color = mix(color, color * 1.3 + Vec3{0.1, 0.1, 0.1}, f * e.fresnel * 0.5);
        }
        return color;
    }

    // Both are references, so the effect and the frame must outlive the kernel. Members initialise
    // in declaration order: m_aspect needs the width and height before it.
    const GlassEffect& m_effect;
    const MeshFrame& m_frame;
    double m_theta;
    double m_width;
    double m_height;
    double m_aspect;
    Vec2 m_pixel;
    std::vector<Vec3> m_dispersionWeights;
};

} // namespace

// Needs a positive ior and non-zero cells, as the kernel divides by them.
MeshFrame applyGlass(const GlassEffect& effect, const MeshFrame& source) {
    const GlassKernel kernel(effect, source);
    return source.mapped([&](std::int64_t x, std::int64_t y, const MeshFrame&) { return kernel(x, y); });
}
