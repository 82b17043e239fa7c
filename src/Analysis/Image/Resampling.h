#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <vector>

// `linear` is the tent filter: plain bilinear interpolation when enlarging. `box` averages the
// pixels each target pixel covers, for shrinking.
enum class ResamplingFilter { lanczos3, bicubic, linear, box };

// A picture of `channels` floats a pixel, row after row.
struct FloatPicture {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<float> values;

    FloatPicture() = default;
    FloatPicture(int width, int height, int channels)
        : width(width), height(height), channels(channels),
          values(std::size_t(width) * std::size_t(height) * std::size_t(channels)) {}
    float* row(int y) { return values.data() + std::size_t(y) * std::size_t(width) * std::size_t(channels); }
    const float* row(int y) const {
        return values.data() + std::size_t(y) * std::size_t(width) * std::size_t(channels);
    }
};

// Where one axis of a resampled picture reads from: for each target position, `taps` source
// positions (clamped to the source, so edge pixels repeat) with weights that add up to 1. The
// filter is widened when shrinking, so that every source pixel counts.
struct ResamplingTaps {
    int taps = 0;
    std::vector<int> sources;
    std::vector<float> weights;

    ResamplingTaps(int sourceLength, int targetLength, ResamplingFilter filter);
};

// `source` resampled to `width` × `height`, separably (rows, then columns), on this thread.
FloatPicture resampled(const FloatPicture& source, int width, int height, ResamplingFilter filter);

// A grey picture (`Format_Grayscale8`) resampled to `size` the same way, on this thread. Plain
// arithmetic on the pixels: unlike QImage::scaled, which paints grey pictures through QPainter, it
// needs nothing of the application, so a worker thread may still run it as the program ends.
QImage resampledGrey(const QImage& grey, QSize size, ResamplingFilter filter = ResamplingFilter::linear);

// A grey picture at twice its size, interpolated bilinearly in steps of 1/256 and rounded down
// after each pass, as Qt's smooth scaling does: the text reader's thresholds were set on pictures
// enlarged so, and its engine reads a grey off by one differently. Plain arithmetic, on this thread.
QImage greyDoubled(const QImage& grey);
