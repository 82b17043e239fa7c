/*
 * Resizes pictures in two passes, rows first and then columns, which costs the taps of both axes
 * added rather than multiplied. `ResamplingTaps` works out once per axis which source positions
 * each target position reads and with what weight, from the filter functions above it. `resampled`
 * and `resampledGrey` walk those tables in the same way, on float channels and on grey bytes,
 * through a middle picture of the target's width and the source's height. `greyDoubled` uses no
 * table: its factor is fixed, so two integer weights are enough.
 */
#include "Analysis/Image/Resampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace {

// Half the filter's width in source pixels, before any widening. It must match where
// `filterWeight` falls to 0: a smaller radius would cut taps off, a larger one would only add zero
// weights.
double filterRadius(ResamplingFilter filter) {
    switch (filter) {
    case ResamplingFilter::lanczos3:
        return 3;
    case ResamplingFilter::bicubic:
        return 2;
    case ResamplingFilter::linear:
        return 1;
    case ResamplingFilter::box:
        return 0.5;
    }
    return 2;
}

// The value at 0 is the limit of sin(px) / px, given directly because the division would be 0 / 0.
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
    if (filter == ResamplingFilter::linear) {
        return std::max(0.0, 1 - x);
    }
    // A pixel exactly on the edge counts half, as it is shared by two targets. Shrinking 3 pixels
    // to 2, target 0 is centred at 0.25 and pixel 1 lies 0.75 / 1.5 = 0.5 away, so pixels 0 and 1
    // weigh 2/3 and 1/3.
    if (filter == ResamplingFilter::box) {
        return x < 0.5 ? 1 : (x == 0.5 ? 0.5 : 0);
    }
    // Keys' cubic convolution with a = -0.5, the usual "bicubic".
    constexpr double a = -0.5;
    if (x <= 1) {
        return ((a + 2) * x - (a + 3)) * x * x + 1;
    }
    // The outer part is negative: halfway between two pixels the weights are -0.0625, 0.5625,
    // 0.5625 and -0.0625, which add up to 1. Results can therefore go beyond the source's range,
    // and code that stores bytes has to clamp.
    if (x < 2) {
        return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
    }
    return 0;
}

} // namespace

// Both lengths must be at least 1, as each is divided by, directly or through `scale`.
ResamplingTaps::ResamplingTaps(int sourceLength, int targetLength, ResamplingFilter filter) {
    const double scale = double(targetLength) / sourceLength;
    // Shrinking 100 pixels to 25 gives a stretch of 4, so the linear filter reaches 4 pixels each
    // way and has 9 taps; enlarging keeps the stretch at 1.
    const double stretch = std::max(1.0, 1 / scale);
    const double radius = filterRadius(filter) * stretch;
    taps = int(std::ceil(radius)) * 2 + 1;
    sources.resize(std::size_t(targetLength) * taps);
    weights.resize(std::size_t(targetLength) * taps);
    for (int target = 0; target < targetLength; ++target) {
        // Lines up pixel centres rather than corners: at four times the size, target 0 reads
        // around -0.375 and target 2 around 0.125. Without the two halves the picture would shift.
        const double centre = (target + 0.5) / scale - 0.5;
        const int first = int(std::floor(centre)) - taps / 2;
        double sum = 0;
        for (int k = 0; k < taps; ++k) {
            const double weight = filterWeight(filter, (first + k - centre) / stretch);
            weights[std::size_t(target) * taps + k] = float(weight);
            // Only the position is clamped; the weight keeps its unclamped distance, so several
            // taps may read the same edge pixel.
            sources[std::size_t(target) * taps + k] = std::clamp(first + k, 0, sourceLength - 1);
            sum += weight;
        }
        // Sampled filter weights need not add up to 1; dividing by their sum keeps a flat area at
        // its own value.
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
        // Adds whole weighted rows instead of gathering each pixel down a column, which keeps
        // memory access in order. It relies on `result` starting out as zeros.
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

QImage resampledGrey(const QImage& grey, QSize size, ResamplingFilter filter) {
    const QImage source =
        grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    // Also stops a target side of 0 or less before the taps divide by it.
    if (source.isNull() || size.isEmpty()) {
        return {};
    }
    const int width = size.width(), height = size.height();
    const ResamplingTaps across(source.width(), width, filter);
    const ResamplingTaps down(source.height(), height, filter);
    // The rows resampled across, kept as floats until the pass down rounds them once.
    std::vector<float> rows(std::size_t(width) * std::size_t(source.height()));
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        float* out = rows.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const int* from = across.sources.data() + std::size_t(x) * across.taps;
            const float* weight = across.weights.data() + std::size_t(x) * across.taps;
            float sum = 0;
            for (int k = 0; k < across.taps; ++k) {
                sum += float(in[from[k]]) * weight[k];
            }
            out[x] = sum;
        }
    }
    QImage result(width, height, QImage::Format_Grayscale8);
    std::vector<float> line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        for (int k = 0; k < down.taps; ++k) {
            const float* in = rows.data() + std::size_t(down.sources[std::size_t(y) * down.taps + k]) * width;
            const float weight = down.weights[std::size_t(y) * down.taps + k];
            for (int x = 0; x < width; ++x) {
                line[std::size_t(x)] += in[x] * weight;
            }
        }
        uchar* out = result.scanLine(y);
        // Rounded down, as Qt's smooth scaling does: the text reader's thresholds were set on its
        // pictures. The hair added keeps a whole grey whole through the float sums.
        for (int x = 0; x < width; ++x) {
            // Clamped before the cast, since a value below 0 or above 255, which the filters with
            // negative weights can give, would wrap around in a byte.
            out[x] = uchar(std::clamp(long(line[std::size_t(x)] + 0.001f), 0L, 255L));
        }
    }
    return result;
}

QImage greyDoubled(const QImage& grey) {
    const QImage source =
        grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    if (source.isNull()) {
        return {};
    }
    // Target pixel t reads between source pixels (t - 1) / 2 and the next, a quarter or three
    // quarters along: 63 or 191 of 256.
    const auto taps = [](int target, int length) {
        // The shift rounds down where a division would round toward zero: target 0 gives -1, so
        // both neighbours clamp to pixel 0. Target 3 reads pixels 1 and 2 at 63, target 4 the same
        // two at 191.
        const int first = (target - 1) >> 1;
        const int along = target % 2 == 0 ? 191 : 63;
        return std::tuple(std::clamp(first, 0, length - 1), std::clamp(first + 1, 0, length - 1), along);
    };
    const int width = source.width() * 2, height = source.height() * 2;
    std::vector<uchar> across(std::size_t(width) * std::size_t(source.height()));
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = across.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const auto [left, right, along] = taps(x, source.width());
            // The two weights add up to 256, so equal neighbours keep their value and the result
            // fits a byte. Between 10 and 20 at 63 it is (1930 + 1260) >> 8 = 12.
            out[x] = uchar((in[left] * (256 - along) + in[right] * along) >> 8);
        }
    }
    QImage result(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom, along] = taps(y, source.height());
        const uchar* upper = across.data() + std::size_t(top) * std::size_t(width);
        const uchar* lower = across.data() + std::size_t(bottom) * std::size_t(width);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            out[x] = uchar((upper[x] * (256 - along) + lower[x] * along) >> 8);
        }
    }
    return result;
}
