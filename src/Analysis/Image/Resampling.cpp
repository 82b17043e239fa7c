#include "Analysis/Image/Resampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double filterRadius(ResamplingFilter filter) {
    return filter == ResamplingFilter::lanczos3 ? 3 : 2;
}

double sinc(double x) {
    if (x == 0) {
        return 1;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double filterWeight(ResamplingFilter filter, double x) {
    x = std::abs(x);
    if (filter == ResamplingFilter::lanczos3) {
        return x < 3 ? sinc(x) * sinc(x / 3) : 0;
    }
    // Keys' cubic convolution with a = -0.5, the usual "bicubic".
    constexpr double a = -0.5;
    if (x <= 1) {
        return ((a + 2) * x - (a + 3)) * x * x + 1;
    }
    if (x < 2) {
        return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
    }
    return 0;
}

} // namespace

ResamplingTaps::ResamplingTaps(int sourceLength, int targetLength, ResamplingFilter filter) {
    const double scale = double(targetLength) / sourceLength;
    const double stretch = std::max(1.0, 1 / scale);
    const double radius = filterRadius(filter) * stretch;
    taps = int(std::ceil(radius)) * 2 + 1;
    sources.resize(std::size_t(targetLength) * taps);
    weights.resize(std::size_t(targetLength) * taps);
    for (int target = 0; target < targetLength; ++target) {
        const double centre = (target + 0.5) / scale - 0.5;
        const int first = int(std::floor(centre)) - taps / 2;
        double sum = 0;
        for (int k = 0; k < taps; ++k) {
            const double weight = filterWeight(filter, (first + k - centre) / stretch);
            weights[std::size_t(target) * taps + k] = float(weight);
            sources[std::size_t(target) * taps + k] = std::clamp(first + k, 0, sourceLength - 1);
            sum += weight;
        }
        for (int k = 0; k < taps; ++k) {
            weights[std::size_t(target) * taps + k] = float(weights[std::size_t(target) * taps + k] / sum);
        }
    }
}

FloatPicture resampled(const FloatPicture& source, int width, int height, ResamplingFilter filter) {
    const int channels = source.channels;
    const ResamplingTaps across(source.width, width, filter);
    FloatPicture rows(width, source.height, channels);
    for (int y = 0; y < source.height; ++y) {
        const float* in = source.row(y);
        float* out = rows.row(y);
        for (int x = 0; x < width; ++x) {
            const int* from = across.sources.data() + std::size_t(x) * across.taps;
            const float* weight = across.weights.data() + std::size_t(x) * across.taps;
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (int k = 0; k < across.taps; ++k) {
                    sum += in[from[k] * channels + c] * weight[k];
                }
                out[x * channels + c] = sum;
            }
        }
    }
    const ResamplingTaps down(source.height, height, filter);
    FloatPicture result(width, height, channels);
    const std::size_t length = std::size_t(width) * channels;
    for (int y = 0; y < height; ++y) {
        float* out = result.row(y);
        for (int k = 0; k < down.taps; ++k) {
            const float* in = rows.row(down.sources[std::size_t(y) * down.taps + k]);
            const float weight = down.weights[std::size_t(y) * down.taps + k];
            for (std::size_t i = 0; i < length; ++i) {
                out[i] += in[i] * weight;
            }
        }
    }
    return result;
}
