#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"

#include <cmath>

void adjustExposureContrast(const ExposureContrast& effect, MeshFrame& frame) {
    const double gain = std::pow(2.0, effect.exposure);
    const double scale = 1 + effect.contrast;
    frame.transform([&](std::int64_t, std::int64_t, Vec3 pixel) {
        const Vec3 c = pixel * gain;
        return ColorMath::clamp01((c - Vec3{0.5, 0.5, 0.5}) * scale + Vec3{0.5, 0.5, 0.5});
    });
}

MeshFrame applyExposureContrast(const ExposureContrast& effect, const MeshFrame& source) {
    MeshFrame result = source;
    adjustExposureContrast(effect, result);
    return result;
}

void adjustColorBalance(const ColorBalance& effect, MeshFrame& frame) {
    const double cr = effect.cyanRed;
    const double mg = effect.magentaGreen;
    const double yb = effect.yellowBlue;
    // Half of each value goes to its own channel, a quarter is taken from each of the others.
    const Vec3 shift{0.5 * cr - 0.25 * mg - 0.25 * yb, -0.25 * cr + 0.5 * mg - 0.25 * yb,
                     -0.25 * cr - 0.25 * mg + 0.5 * yb};
    frame.transform(
        [&](std::int64_t, std::int64_t, Vec3 pixel) { return ColorMath::clamp01(pixel + shift); });
}

MeshFrame applyColorBalance(const ColorBalance& effect, const MeshFrame& source) {
    MeshFrame result = source;
    adjustColorBalance(effect, result);
    return result;
}
