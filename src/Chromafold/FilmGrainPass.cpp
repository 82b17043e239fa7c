/*
 * Blends simplex noise into a frame by soft light, more weakly where the picture is bright. Ranges
 * of rows run in parallel, each with its own buffers and writing only its own rows. The noise
 * position comes from the row within the whole picture, so bands handled separately continue the
 * same grain.
 */
#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"
#include "Chromafold/ParallelRows.h"
#include "Chromafold/SimplexNoise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Soft-light blend of the noise value k over one channel b.
double softLight(double b, double k) {
    // In both branches a k of 0.5 returns b unchanged. For b = 0.25, k = 0 darkens to 0.0625 and k
    // = 1 lightens to 0.4375.
    if (b <= 0.5) {
        return 2 * b * k + b * b * (1 - 2 * k);
    }
    return std::sqrt(b) * (2 * k - 1) + 2 * b * (1 - k);
}

} // namespace

void addFilmGrain(const FilmGrain& effect, MeshFrame& frame, std::int64_t firstRow,
                  std::int64_t pictureHeight) {
    // The lower bound keeps the divisions by size away from zero.
    const double size = std::max(effect.size, 0.1);
    const std::int64_t columns = frame.width();
    const double width = double(columns);
    const double height = double(pictureHeight < 0 ? frame.height() : pictureHeight);
    // The noise of a row is worked out for the whole row at once, two pixels at a time.
    parallelRows(frame.height(), [&](std::int64_t first, std::int64_t end) {
        const auto count = std::size_t(columns);
        std::vector<double> mx(count), halfX(count), mys(count), halfY(count), zeros(count, 0),
            offsets(count), noise(count);
        for (std::int64_t x = 0; x < columns; ++x) {
            const double u = (double(x) + 0.5) / width;
            // The width cancels out, leaving (x + 0.5) / size: column 3 at size 2 lies at 1.75, so
            // a larger size gives coarser grain.
            mx[std::size_t(x)] = u * width / size;
            halfX[std::size_t(x)] = mx[std::size_t(x)] / 2;
        }
        for (std::int64_t y = first; y < end; ++y) {
            const double v = 1 - (double(y + firstRow) + 0.5) / height;
            const double my = v * height / size;
            std::fill(mys.begin(), mys.end(), my);
            std::fill(halfY.begin(), halfY.end(), my / 2);
            // Noise at half the scale becomes the third coordinate of the second call, so this
            // call must come first.
            SimplexNoise::snoiseMany(halfX.data(), halfY.data(), zeros.data(), offsets.data(), count);
            SimplexNoise::snoiseMany(mx.data(), mys.data(), offsets.data(), noise.data(), count);
            for (std::int64_t x = 0; x < columns; ++x) {
                const Vec3 texel = frame.pixel(x, y);
                // Brings noise in -1...1 to the 0...1 that the blend works with.
                const double k = noise[std::size_t(x)] * 0.5 + 0.5;
                const Vec3 blended{softLight(texel.x, k), softLight(texel.y, k), softLight(texel.z, k)};
                // Highlights get half the grain of the shadows.
                const double lum = 0.299 * texel.x + 0.587 * texel.y + 0.114 * texel.z;
                // At a lum of 0.275 the response is 0.5, so 0.875 of the intensity is applied.
                const double response = smoothstep(0.05, 0.5, lum);
                frame.setPixel(x, y,
                               ColorMath::clamp01(
                                   mix(texel, blended, effect.intensity * (1 - response * response * 0.5))));
            }
        }
    });
}

MeshFrame applyFilmGrain(const FilmGrain& effect, const MeshFrame& source) {
    MeshFrame result = source;
    addFilmGrain(effect, result);
    return result;
}
