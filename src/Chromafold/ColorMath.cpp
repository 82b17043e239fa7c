#include "Chromafold/ColorMath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VISTROLA_AVX2_TRANSFER 1
#endif

namespace ColorMath {

namespace {

// Kept where the compiler can inline it into the per-pixel loop below.
inline Vec3 linearFromOklab(double L, double a, double b) {
    const double l_ = L + 0.3963377774 * a + 0.2158037573 * b;
    const double m_ = L - 0.1055613458 * a - 0.0638541728 * b;
    const double s_ = L - 0.0894841775 * a - 1.2914855480 * b;
    const double l = l_ * l_ * l_;
    const double m = m_ * m_ * m_;
    const double s = s_ * s_ * s_;
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

} // namespace

double srgbToLinear(double c) {
    if (c <= 0.04045) {
        return c / 12.92;
    }
    return std::pow((c + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double c) {
    const double x = c <= 0 ? 0 : c; // a NaN passes through
    if (x <= 0.0031308) {
        return 12.92 * x;
    }
    return 1.055 * std::pow(x, 1 / 2.4) - 0.055;
}

Vec3 linearToOklab(double r, double g, double b) {
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Vec3 oklabToLinear(Vec3 lab) {
    return linearFromOklab(lab.x, lab.y, lab.z);
}

Vec3 oklab(const RGB& color) {
    return linearToOklab(srgbToLinear(color.r), srgbToLinear(color.g), srgbToLinear(color.b));
}

Vec3 srgbFromOklab(Vec3 lab) {
    const Vec3 linear = oklabToLinear(lab);
    return {linearToSrgb(linear.x), linearToSrgb(linear.y), linearToSrgb(linear.z)};
}

namespace {

// linearToSrgb on 0...1 for every pixel of a picture. Below the knee the curve is the straight
// line itself; above it the curve is read from a table with 256 samples in each octave of the
// input, looked up by the float's exponent and leading mantissa bits (no root, no power) and
// interpolated linearly: within 1e-7 of the exact curve.
class SrgbTransferTable {
public:
    SrgbTransferTable() {
        for (std::size_t k = 0; k < m_values.size() - 1; ++k) {
            const double octave = std::ldexp(1.0, lowestOctave + int(k / stepsPerOctave));
            m_values[k] = float(linearToSrgb(octave * (1 + double(k % stepsPerOctave) / stepsPerOctave)));
        }
        m_values.back() = m_values[m_values.size() - 2];
    }

    // c limited to 0...1 first; a NaN counts as 0.
    float operator()(double c) const {
        const float x = float(c > 0 ? (c < 1 ? c : 1) : 0);
        if (x <= knee) {
            return 12.92f * x;
        }
        const auto bits = std::bit_cast<std::uint32_t>(x);
        const std::uint32_t index = (bits >> fractionBits) - firstIndexBits;
        const float fraction = float(bits & fractionMask) * fractionScale;
        const float low = m_values[index];
        return low + (m_values[index + 1] - low) * fraction;
    }

#ifdef VISTROLA_AVX2_TRANSFER
    // The same for eight values at once, with the same operations in the same order, so the same
    // results: both sides of the knee are worked out and one kept, the table read at no less than
    // its first sample.
    __attribute__((target("avx2"))) __m256 operator()(__m256 c) const {
        // min returns its second operand for a NaN, and the mask then clears it.
        const __m256 x = _mm256_and_ps(_mm256_min_ps(c, _mm256_set1_ps(1)),
                                       _mm256_cmp_ps(c, _mm256_setzero_ps(), _CMP_GT_OQ));
        const __m256i bits = _mm256_castps_si256(_mm256_max_ps(x, _mm256_set1_ps(lowestSample)));
        const __m256i index =
            _mm256_sub_epi32(_mm256_srli_epi32(bits, fractionBits), _mm256_set1_epi32(int(firstIndexBits)));
        const __m256 fraction =
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(bits, _mm256_set1_epi32(int(fractionMask)))),
                          _mm256_set1_ps(fractionScale));
        const __m256 low = _mm256_i32gather_ps(m_values.data(), index, 4);
        const __m256 high = _mm256_i32gather_ps(m_values.data() + 1, index, 4);
        const __m256 curve = _mm256_add_ps(low, _mm256_mul_ps(_mm256_sub_ps(high, low), fraction));
        const __m256 line = _mm256_mul_ps(_mm256_set1_ps(12.92f), x);
        return _mm256_blendv_ps(curve, line, _mm256_cmp_ps(x, _mm256_set1_ps(knee), _CMP_LE_OQ));
    }
#endif

private:
    static constexpr float knee = 0.0031308f;
    static constexpr int lowestOctave = -9; // 2^-9 lies below the knee
    static constexpr float lowestSample = 1.0f / 512;
    static constexpr std::uint32_t stepsPerOctave = 256;
    static constexpr int fractionBits = 23 - 8; // float mantissa bits below the table's eight
    static constexpr std::uint32_t fractionMask = (1u << fractionBits) - 1;
    static constexpr float fractionScale = 1.0f / float(1u << fractionBits);
    static constexpr std::uint32_t firstIndexBits = std::uint32_t(127 + lowestOctave) * stepsPerOctave;
    // Octaves 2^-9 ... 2^-1, then 1 itself and a copy of it for interpolating there.
    std::array<float, std::size_t(-lowestOctave) * stepsPerOctave + 2> m_values;
};

const SrgbTransferTable srgbTransfer;

double labF(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > 0.008856 ? cube : (f - 16.0 / 116.0) / 7.787;
}

} // namespace

namespace {

// The pixels are converted in runs: first the matrices for every pixel of the run, a loop with no
// calls or look-ups in it, then the table. The table reads its input as a float, so the linear
// values are kept as floats in between without changing a result.
constexpr std::int64_t transferRun = 64;

// Inlined into each caller, so that one compiled for AVX2 runs it on AVX2's wider vectors.
[[gnu::always_inline]] inline void linearFromOklabRun(const float* pixels, float* linear,
                                                      std::int64_t count) {
    for (std::int64_t i = 0; i < count * 3; i += 3) {
        const Vec3 c = linearFromOklab(pixels[i], pixels[i + 1], pixels[i + 2]);
        linear[i] = float(c.x);
        linear[i + 1] = float(c.y);
        linear[i + 2] = float(c.z);
    }
}

void srgbFromOklabClampedPortable(float* pixels, std::int64_t count) {
    float linear[transferRun * 3];
    for (std::int64_t done = 0; done < count; done += transferRun) {
        const std::int64_t n = std::min(transferRun, count - done);
        float* p = pixels + done * 3;
        linearFromOklabRun(p, linear, n);
        for (std::int64_t i = 0; i < n * 3; ++i) {
            p[i] = srgbTransfer(linear[i]);
        }
    }
}

#ifdef VISTROLA_AVX2_TRANSFER
// Several times faster where the processor has AVX2: the table is read eight values at a time.
// Runs of a fixed length, the last one copied out and back, give the compiler loops it can
// vectorise.
__attribute__((target("avx2"))) void srgbFromOklabClampedAvx2(float* pixels, std::int64_t count) {
    float linear[transferRun * 3];
    float tail[transferRun * 3] = {};
    for (std::int64_t done = 0; done < count; done += transferRun) {
        const std::int64_t n = std::min(transferRun, count - done);
        float* p = pixels + done * 3;
        if (n < transferRun) {
            std::copy(p, p + n * 3, tail);
            p = tail;
        }
        linearFromOklabRun(p, linear, transferRun);
        for (std::int64_t i = 0; i < transferRun * 3; i += 8) {
            _mm256_storeu_ps(p + i, srgbTransfer(_mm256_loadu_ps(linear + i)));
        }
        if (n < transferRun) {
            std::copy(tail, tail + n * 3, pixels + done * 3);
        }
    }
}
#endif

} // namespace

void srgbFromOklabClamped(float* pixels, std::int64_t count) {
#ifdef VISTROLA_AVX2_TRANSFER
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        srgbFromOklabClampedAvx2(pixels, count);
        return;
    }
#endif
    srgbFromOklabClampedPortable(pixels, count);
}

Vec3 lch(const RGB& color) {
    const double r = srgbToLinear(color.r);
    const double g = srgbToLinear(color.g);
    const double b = srgbToLinear(color.b);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / d65White.x);
    const double fy = labF(y / d65White.y);
    const double fz = labF(z / d65White.z);
    const double labA = 500 * (fx - fy);
    const double labB = 200 * (fy - fz);
    double h = std::atan2(labB, labA);
    if (h < 0) {
        h += 2 * std::numbers::pi;
    }
    return {116 * fy - 16, std::sqrt(labA * labA + labB * labB), h};
}

Vec3 srgbFromLch(Vec3 lch) {
    const double a = lch.y * std::cos(lch.z);
    const double b = lch.y * std::sin(lch.z);
    const double fy = (lch.x + 16) / 116;
    const double x = labFInverse(fy + a / 500) * d65White.x;
    const double y = labFInverse(fy) * d65White.y;
    const double z = labFInverse(fy - b / 200) * d65White.z;
    const double lr = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double lg = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double lb = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return clamp01(Vec3{linearToSrgb(lr), linearToSrgb(lg), linearToSrgb(lb)});
}

double clamp01(double v) {
    // max with the number second: a NaN turns into 0
    return std::min(v > 0 ? v : 0.0, 1.0);
}

Vec3 clamp01(Vec3 v) {
    return {clamp01(v.x), clamp01(v.y), clamp01(v.z)};
}

} // namespace ColorMath
