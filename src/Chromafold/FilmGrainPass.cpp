#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"
#include "Chromafold/SimplexNoise.h"

#include <algorithm>
#include <cmath>

namespace {

// Soft-light blend of the noise value k over one channel b.
double softLight(double b, double k) {
    if (b <= 0.5) {
        return 2 * b * k + b * b * (1 - 2 * k);
    }
    return std::sqrt(b) * (2 * k - 1) + 2 * b * (1 - k);
}

} // namespace

void addFilmGrain(const FilmGrain& effect, MeshFrame& frame, std::int64_t firstRow,
                  std::int64_t pictureHeight) {
    const double size = std::max(effect.size, 0.1);
    const double width = double(frame.width());
    const double height = double(pictureHeight < 0 ? frame.height() : pictureHeight);
    frame.transform([&](std::int64_t x, std::int64_t y, Vec3 texel) {
        const Vec2 uv{(double(x) + 0.5) / width, 1 - (double(y + firstRow) + 0.5) / height};
        const Vec2 m{uv.x * width / size, uv.y * height / size};
        const double offset = SimplexNoise::snoise({m.x / 2, m.y / 2, 0});
        const double k = SimplexNoise::snoise({m.x, m.y, offset}) * 0.5 + 0.5;
        const Vec3 blended{softLight(texel.x, k), softLight(texel.y, k), softLight(texel.z, k)};
        // Highlights get half the grain of the shadows.
        const double lum = 0.299 * texel.x + 0.587 * texel.y + 0.114 * texel.z;
        const double response = smoothstep(0.05, 0.5, lum);
        return ColorMath::clamp01(mix(texel, blended, effect.intensity * (1 - response * response * 0.5)));
    });
}

MeshFrame applyFilmGrain(const FilmGrain& effect, const MeshFrame& source) {
    MeshFrame result = source;
    addFilmGrain(effect, result);
    return result;
}
