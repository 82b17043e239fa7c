/*
 * Pulls the colour channels apart along the line from the picture's centre through each pixel,
 * averaging eight weighted samples per channel.
 */
#include "Chromafold/EffectPasses.h"

#include <cmath>

MeshFrame applyChromaticAberration(const ChromaticAberration& effect, const MeshFrame& source) {
    const double o = effect.offset / 1000;
    return source.mapped([&](std::int64_t x, std::int64_t y, const MeshFrame& frame) {
        const Vec2 uv = pixelUV(x, y, frame);
        const Vec2 d = uv - Vec2{0.5, 0.5};
        const double r = length(d);
        // The distance is a divisor below, so pixels at the centre are passed on unchanged.
        if (r < 0.01) {
            return frame.pixel(x, y);
        }
        // Away from the centre, growing with the distance; red reaches out, blue in.
        const Vec2 s = d / r * o * r;
        Vec3 sum;
        double total = 0;
        for (int i = 0; i <= 7; ++i) {
            // Red samples 0.5 to 1.5 times s, green 0 to 1 and blue -0.5 to 0.5. The weight is
            // 0.75 at both ends and about 0.96 in the middle.
            const double t = i / 7.0;
            const double w = 1 - std::abs(t - 0.5) * 0.5;
            sum.x += frame.sample(uv + s * (t + 0.5)).x * w;
            sum.y += frame.sample(uv + s * t).y * w;
            sum.z += frame.sample(uv + s * (t - 0.5)).z * w;
            total += w;
        }
        return withoutNaN(sum / total);
    });
}
