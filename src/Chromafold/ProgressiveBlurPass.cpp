#include "Chromafold/EffectPasses.h"

#include <algorithm>
#include <cmath>

namespace {

// One Gaussian pass along dir, its radius changing along the line from a0 to a0 + line (uv).
MeshFrame blurPass(const ProgressiveBlur& effect, const MeshFrame& source, Vec2 dir, Vec2 a0, Vec2 line) {
    const double lengthSquared = dot(line, line);
    const Vec2 pixel{1 / double(source.width()), 1 / double(source.height())};
    const Vec2 unitStep = dir * pixel;
    return source.mapped([&](std::int64_t x, std::int64_t y, const MeshFrame& frame) {
        const Vec2 uv = pixelUV(x, y, frame);
        double radius = effect.startBlur;
        if (lengthSquared >= 0.0001) {
            const double t = clamp(dot(uv - a0, line) / lengthSquared, 0.0, 1.0);
            radius = mix(effect.startBlur, effect.endBlur, t);
        }
        const Vec3 texel = frame.pixel(x, y);
        if (!(radius >= 0.5)) {
            return texel;
        }
        // At most 64 samples a side: wide radii step by radius / 64 pixels.
        const double sigma = radius / 3;
        const double stride = std::max(1.0, radius / 64);
        const double count = std::min(std::ceil(radius / stride) * effect.quality, 64.0);
        const int n = count > 0 ? int(count) : 0;
        Vec3 color = texel;
        double weightSum = 1;
        for (int i = 1; i <= n; ++i) {
            const double o = i * stride;
            const double spread = o / sigma; // stays finite for huge radii, unlike o * o
            const double w = std::exp(-spread * spread / 2);
            color += (frame.sample(uv + unitStep * o) + frame.sample(uv - unitStep * o)) * w;
            weightSum += 2 * w;
        }
        return withoutNaN(color / weightSum);
    });
}

} // namespace

MeshFrame applyProgressiveBlur(const ProgressiveBlur& effect, const MeshFrame& source) {
    // The line in uv, y up.
    const Vec2 a0{effect.start.x, 1 - effect.start.y};
    const Vec2 a1{effect.end.x, 1 - effect.end.y};
    const MeshFrame horizontal = blurPass(effect, source, {1, 0}, a0, a1 - a0);
    return blurPass(effect, horizontal, {0, 1}, a0, a1 - a0);
}
