#include "Chromafold/ColorMath.h"
#include "Chromafold/EffectPasses.h"
#include "Chromafold/ParallelRows.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Four pixels: the channels' constants repeat every 12 values, so a block of them is a loop of
// fixed length the compiler turns into vector instructions.
constexpr std::size_t blockPixels = 4;
constexpr std::size_t blockValues = blockPixels * 3;
using Block = std::array<double, blockValues>;

// One tone adjustment as the arithmetic both passes share, per channel
// v -> clamp01((v * gain - pivot) * scale + lift): exposure and contrast scale around 0.5, and a
// colour balance (gain and scale 1, pivot 0) adds its shift with the same roundings as v + shift.
struct ToneStep {
    alignas(16) Block gain;
    alignas(16) Block pivot;
    alignas(16) Block scale;
    alignas(16) Block lift;
};

ToneStep stepFor(Vec3 gain, Vec3 pivot, Vec3 scale, Vec3 lift) {
    ToneStep step;
    for (std::size_t i = 0; i < blockValues; ++i) {
        const auto channel = [&](Vec3 v) { return i % 3 == 0 ? v.x : (i % 3 == 1 ? v.y : v.z); };
        step.gain[i] = channel(gain);
        step.pivot[i] = channel(pivot);
        step.scale[i] = channel(scale);
        step.lift[i] = channel(lift);
    }
    return step;
}

ToneStep toneStep(const MeshEffect& effect) {
    if (const auto* exposure = std::get_if<ExposureContrast>(&effect)) {
        const double gain = std::pow(2.0, exposure->exposure);
        const double scale = 1 + exposure->contrast;
        return stepFor({gain, gain, gain}, {0.5, 0.5, 0.5}, {scale, scale, scale}, {0.5, 0.5, 0.5});
    }
    const auto& balance = std::get<ColorBalance>(effect);
    const double cr = balance.cyanRed;
    const double mg = balance.magentaGreen;
    const double yb = balance.yellowBlue;
    // Half of each value goes to its own channel, a quarter is taken from each of the others.
    const Vec3 shift{0.5 * cr - 0.25 * mg - 0.25 * yb, -0.25 * cr + 0.5 * mg - 0.25 * yb,
                     -0.25 * cr - 0.25 * mg + 0.5 * yb};
    return stepFor({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, shift);
}

// The values stored as floats between the steps, as each pass stores its frame: the same result
// as the passes one by one. The limits are those of ColorMath::clamp01 (a NaN gives 0).
#ifdef __SSE2__
// Two doubles a lane; max(v, 0) is v > 0 ? v : 0 and min(v, 1) is v < 1 ? v : 1, as clamp01.
inline __m128d stepLane(const ToneStep& step, std::size_t i, __m128 floats) {
    __m128d v = _mm_cvtps_pd(floats);
    v = _mm_mul_pd(v, _mm_load_pd(&step.gain[i]));
    v = _mm_sub_pd(v, _mm_load_pd(&step.pivot[i]));
    v = _mm_mul_pd(v, _mm_load_pd(&step.scale[i]));
    v = _mm_add_pd(v, _mm_load_pd(&step.lift[i]));
    return _mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), _mm_set1_pd(1.0));
}

inline void applySteps(std::span<const ToneStep> steps, float* values) {
    __m128 quads[3] = {_mm_loadu_ps(values), _mm_loadu_ps(values + 4), _mm_loadu_ps(values + 8)};
    for (const ToneStep& step : steps) {
        for (std::size_t q = 0; q < 3; ++q) {
            const __m128 low = _mm_cvtpd_ps(stepLane(step, q * 4, quads[q]));
            const __m128 high = _mm_cvtpd_ps(stepLane(step, q * 4 + 2, _mm_movehl_ps(quads[q], quads[q])));
            quads[q] = _mm_movelh_ps(low, high);
        }
    }
    for (std::size_t q = 0; q < 3; ++q) {
        _mm_storeu_ps(values + q * 4, quads[q]);
    }
}
#else
inline void applySteps(std::span<const ToneStep> steps, float* values) {
    for (const ToneStep& step : steps) {
        for (std::size_t i = 0; i < blockValues; ++i) {
            double v = (double(values[i]) * step.gain[i] - step.pivot[i]) * step.scale[i] + step.lift[i];
            v = v > 0 ? v : 0.0;
            values[i] = float(v < 1 ? v : 1.0);
        }
    }
}
#endif

} // namespace

bool isToneAdjustment(const MeshEffect& effect) {
    return std::holds_alternative<ExposureContrast>(effect) || std::holds_alternative<ColorBalance>(effect);
}

void adjustTones(std::span<const MeshEffect> effects, MeshFrame& frame) {
    std::vector<ToneStep> steps;
    steps.reserve(effects.size());
    for (const MeshEffect& effect : effects) {
        steps.push_back(toneStep(effect));
    }
    if (steps.empty() || frame.isEmpty()) {
        return;
    }
    const std::int64_t rowValues = frame.width() * 3;
    float* const data = frame.data().data();
    parallelRows(
        frame.height(),
        [&](std::int64_t first, std::int64_t end) {
            // The band is one run of values; each block goes through every step while in registers.
            float* values = data + first * rowValues;
            float* const bandEnd = data + end * rowValues;
            for (; bandEnd - values >= std::ptrdiff_t(blockValues); values += blockValues) {
                applySteps(steps, values);
            }
            // The last pixels of the band, through a block of their own.
            if (values != bandEnd) {
                std::array<float, blockValues> rest{};
                std::copy(values, bandEnd, rest.begin());
                applySteps(steps, rest.data());
                std::copy(rest.begin(), rest.begin() + (bandEnd - values), values);
            }
        },
        rowsPerTask(int(rowValues)));
}

void adjustExposureContrast(const ExposureContrast& effect, MeshFrame& frame) {
    const MeshEffect tones[] = {effect};
    adjustTones(tones, frame);
}

MeshFrame applyExposureContrast(const ExposureContrast& effect, const MeshFrame& source) {
    MeshFrame result = source;
    adjustExposureContrast(effect, result);
    return result;
}

void adjustColorBalance(const ColorBalance& effect, MeshFrame& frame) {
    const MeshEffect tones[] = {effect};
    adjustTones(tones, frame);
}

MeshFrame applyColorBalance(const ColorBalance& effect, const MeshFrame& source) {
    MeshFrame result = source;
    adjustColorBalance(effect, result);
    return result;
}
