/*
 * Repaints a frame pixel by pixel in a watercolour manner. For each pixel, the colour change
 * around it and a layered noise choose a drift direction, samples taken along that drift are
 * averaged into a bleed, and the mix is then darkened at edges and given a paper grain. The noise
 * is computed from the position alone, so equal input gives equal output.
 */
#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"

#include <cmath>

namespace {

// Repeatable pseudo-random value for a lattice point, from arithmetic alone; s must be worked out
// before a changes, since it reads the old components.
double wcHash(Vec2 p) {
    Vec3 a{fract(p.x * 0.1031), fract(p.y * 0.1031), fract(p.x * 0.1031)};
    const double s = dot(a, Vec3{a.y + 33.33, a.z + 33.33, a.x + 33.33});
    a = a + Vec3{s, s, s};
    return fract((a.x + a.y) * a.z);
}

double wcNoise(Vec2 p) {
    const Vec2 i{std::floor(p.x), std::floor(p.y)};
    Vec2 f{fract(p.x), fract(p.y)};
    // Eases the fraction by 3f² - 2f³, so 0.25 becomes 0.15625. The slope is zero at cell borders,
    // which keeps creases from showing there.
    f = f * f * (Vec2{3, 3} - f * 2);
    return mix(mix(wcHash(i), wcHash(i + Vec2{1, 0}), f.x),
               mix(wcHash(i + Vec2{0, 1}), wcHash(i + Vec2{1, 1}), f.x), f.y);
}

// Each octave has half the weight and twice the frequency of the one before. Four octaves weigh
// 0.9375 together and three 0.875, so the sum stays below 1.
double fbm(Vec2 p, int octaves) {
    double sum = 0;
    double amplitude = 0.5;
    double scale = 1;
    for (int k = 0; k < octaves; ++k) {
        sum += amplitude * wcNoise(p * scale);
        amplitude *= 0.5;
        scale *= 2;
    }
    return sum;
}

Vec2 normalize(Vec2 v) {
    return v / length(v);
}

// The bleed directions of each sample count (8 to 16), worked out once per pass: the same numbers
// as computing them per pixel.
struct BleedDirections {
    BleedDirections() {
        for (int count = 8; count <= 16; ++count) {
            for (int i = 0; i < count; ++i) {
                const double angle = i * 3.14159 * 2 / count;
                circle[count - 8][i] = {std::cos(angle), std::sin(angle)};
            }
        }
    }
    // The count must lie from 8 to 16, as it is not checked; only the first count entries of the
    // row are filled.
    const Vec2* of(int count) const { return circle[count - 8]; }

    Vec2 circle[9][16];
};

} // namespace

MeshFrame applyWatercolor(const Watercolor& effect, const MeshFrame& source) {
    const double width = double(source.width());
    const double height = double(source.height());
    static const BleedDirections directions;
    return source.mapped([&](std::int64_t x, std::int64_t y, const MeshFrame& frame) {
        const Vec2 uv = pixelUV(x, y, frame);
        const Vec3 centre = frame.pixel(x, y);

        // Colour edges steer the bleed along them; flat areas follow the noise.
        const Vec2 dx3{3 / width, 0};
        const Vec2 dy3{0, 3 / height};
        const Vec3 gx = frame.sample(uv + dx3) - frame.sample(uv - dx3);
        const Vec3 gy = frame.sample(uv + dy3) - frame.sample(uv - dy3);
        const Vec2 gd{length(gx), length(gy)};
        const double gm = length(gd);
        Vec2 flow{-gd.y, gd.x};
        // A flat area has almost no gradient, and dividing by a length of zero would give NaN.
        if (length(flow) > 0.001) {
            flow = normalize(flow);
        }
        const Vec2 turbulence = Vec2{fbm(uv * 3, 4), fbm(uv * 3 + Vec2{5.2, 8.3}, 4)} - Vec2{0.5, 0.5};
        const double wet = smoothstep(0.35, 0.65, fbm(uv * 5, 4));
        const double k = smoothstep(0.1, 0.4, gm);
        // With k at 0 only the noise steers; with k at 1 the edge direction leads and the noise
        // adds 0.3 of itself.
        const Vec2 drift = turbulence * 2 * (1 - k) + (flow + turbulence * 0.3) * k;

        // The cast cuts the fraction, so wet 0.5 gives 12, and 16 needs wet to reach 1.
        const int count = int(mix(8, 16, wet));
        const Vec2* circle = directions.of(count);
        const double reach = effect.colorBleed * 0.02 * (0.8 + wet * 1.5);
        Vec3 bled;
        double total = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2 dir = normalize(circle[i] * 0.4 + drift * 0.6);
            for (int d = 1; d <= 3; ++d) {
                const double w = 1 / (d * (1.5 - wet * 0.5));
                bled += frame.sample(uv + dir * (d * reach)) * w;
                total += w;
            }
        }
        // The weights do not add up to 1, so the sum is divided by their total to keep the
        // brightness.
        bled = bled / total;

        const Vec2 dx2{2 / width, 0};
        const Vec2 dy2{0, 2 / height};
        const Vec2 wobble = turbulence * 0.01;
        const Vec3 ex = frame.sample(uv + dx2 + wobble) - frame.sample(uv - dx2 - wobble);
        const Vec3 ey = frame.sample(uv + dy2 + wobble) - frame.sample(uv - dy2 - wobble);
        const double edge = length(ex) + length(ey);

        Vec3 color = mix(centre, bled, 0.5 + 0.35 * wet);
        // An edge of 0.1 at intensity 1 gives smoothstep(0, 0.8, 0.4) = 0.5, which halves the
        // colour; from 0.8 on it turns black.
        color = color * (1 - smoothstep(0, 0.8, edge * effect.edgeIntensity * 4));
        if (effect.paperTexture > 0.01) {
            const double paper = fbm(uv * 60, 3) * 0.15 + 0.925;
            color = mix(color, color * paper, effect.paperTexture * 0.5);
        }
        return ColorMath::clamp01(color);
    });
}
