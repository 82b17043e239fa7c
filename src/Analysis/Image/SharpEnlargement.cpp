/*
 * Enlarges a float picture bicubically, then alternates between sharpening it and pulling it back
 * toward its source. `sharpenTowardExtremes` steepens edges but shifts the average of each block
 * of pixels; `backProject` measures that shift with `averagedDown` and adds a smoothed correction.
 * The enlarged picture is changed in place throughout, while the source stays as the reference for
 * both steps.
 */
#include "Analysis/Image/SharpEnlargement.h"

#include <algorithm>
#include <cmath>

namespace {

// These counts set how far a pixel's value depends on the source: the bicubic start reads up to 2
// source pixels away and each of the 2 × 2 projections adds 2 more, 10 in all. Raising them must
// stay within `sharpEnlargementReach`, or tile seams appear.
constexpr int sharpeningRounds = 2;
constexpr int projectionsPerRound = 2;
// How far each round moves a pixel toward the nearer extreme around it.
constexpr float sharpeningStrength = 0.35f;

// `enlarged` shrunk by averaging blocks of factor × factor pixels.
FloatPicture averagedDown(const FloatPicture& enlarged, int factor) {
    FloatPicture small(enlarged.width / factor, enlarged.height / factor, enlarged.channels);
    const int channels = enlarged.channels;
    const float share = 1.0f / float(factor * factor);
    for (int y = 0; y < small.height; ++y) {
        float* out = small.row(y);
        for (int j = 0; j < factor; ++j) {
            const float* in = enlarged.row(y * factor + j);
            for (int x = 0; x < small.width; ++x) {
                for (int i = 0; i < factor; ++i) {
                    for (int c = 0; c < channels; ++c) {
                        out[x * channels + c] += in[(x * factor + i) * channels + c];
                    }
                }
            }
        }
        for (int i = 0; i < small.width * channels; ++i) {
            out[i] *= share;
        }
    }
    return small;
}

void backProject(FloatPicture& enlarged, const FloatPicture& source, int factor) {
    FloatPicture error = averagedDown(enlarged, factor);
    // Positive where the enlargement is too dark: a source of 0.50 against an average of 0.46 adds
    // about 0.04 to that block. The bicubic spread mixes in neighbouring errors, so one pass only
    // comes closer.
    for (std::size_t i = 0; i < error.values.size(); ++i) {
        error.values[i] = source.values[i] - error.values[i];
    }
    const FloatPicture correction =
        resampled(error, enlarged.width, enlarged.height, ResamplingFilter::bicubic);
    for (std::size_t i = 0; i < enlarged.values.size(); ++i) {
        enlarged.values[i] += correction.values[i];
    }
}

// Moves each pixel toward the nearer of the least and the greatest value of the (up to) four
// source pixels whose centres surround it.
void sharpenTowardExtremes(FloatPicture& enlarged, const FloatPicture& source, int factor) {
    const int channels = enlarged.channels;
    // Source pixel s has its centre at s × factor + offset. With factor 4 the offset is 1.5, so x
    // = 5 lies between pixels 0 and 1, while x = 0 floors to -1 and both sides clamp to pixel 0.
    const double offset = (factor - 1) / 2.0;
    for (int y = 0; y < enlarged.height; ++y) {
        const int nearAbove = int(std::floor((y - offset) / factor));
        const int above = std::clamp(nearAbove, 0, source.height - 1);
        const int below = std::clamp(nearAbove + 1, 0, source.height - 1);
        float* out = enlarged.row(y);
        for (int x = 0; x < enlarged.width; ++x) {
            const int nearLeft = int(std::floor((x - offset) / factor));
            const int left = std::clamp(nearLeft, 0, source.width - 1);
            const int right = std::clamp(nearLeft + 1, 0, source.width - 1);
            for (int c = 0; c < channels; ++c) {
                const float a = source.row(above)[left * channels + c];
                const float b = source.row(above)[right * channels + c];
                const float d = source.row(below)[left * channels + c];
                const float e = source.row(below)[right * channels + c];
                const float least = std::min({a, b, d, e});
                const float greatest = std::max({a, b, d, e});
                float& value = out[x * channels + c];
                // With 0.2 and 1.0 around it, 0.4 is nearer the least and moves to 0.4 - 0.35 ×
                // 0.2 = 0.33. A value that overshot the range is drawn back to the end it passed;
                // a tie goes to the greatest.
                const float extreme = value - least < greatest - value ? least : greatest;
                value += sharpeningStrength * (extreme - value);
            }
        }
    }
}

} // namespace

FloatPicture sharpEnlargement(const FloatPicture& source, int factor) {
    FloatPicture enlarged =
        resampled(source, source.width * factor, source.height * factor, ResamplingFilter::bicubic);
    for (int round = 0; round < sharpeningRounds; ++round) {
        sharpenTowardExtremes(enlarged, source, factor);
        // Projections come after the sharpening because they undo its shift in the averages; they
        // can leave values outside 0 to 1.
        for (int projection = 0; projection < projectionsPerRound; ++projection) {
            backProject(enlarged, source, factor);
        }
    }
    return enlarged;
}
