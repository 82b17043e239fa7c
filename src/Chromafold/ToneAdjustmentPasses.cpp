#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"

#include <cmath>

MeshFrame applyExposureContrast(const ExposureContrast& effect, const MeshFrame& source) {
    const double gain = std::pow(2.0, effect.exposure);
    const double scale = 1 + effect.contrast;
    return source.mapped([&](std::int64_t x, std::int64_t y, const MeshFrame& frame) {
        const Vec3 c = frame.pixel(x, y) * gain;
        return ColorMath::clamp01((c - Vec3{0.5, 0.5, 0.5}) * scale + Vec3{0.5, 0.5, 0.5});
    });
}

MeshFrame applyColorBalance(const ColorBalance& effect, const MeshFrame& source) {
    const double cr = effect.cyanRed;
    const double mg = effect.magentaGreen;
    const double yb = effect.yellowBlue;
    // Half of each value goes to its own channel, a quarter is taken from each of the others.
    const Vec3 shift{0.5 * cr - 0.25 * mg - 0.25 * yb, -0.25 * cr + 0.5 * mg - 0.25 * yb,
                     -0.25 * cr - 0.25 * mg + 0.5 * yb};
    return source.mapped([&](std::int64_t x, std::int64_t y, const MeshFrame& frame) {
        return ColorMath::clamp01(frame.pixel(x, y) + shift);
    });
}
