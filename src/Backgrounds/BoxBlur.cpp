/*
 * Blurs pictures and single float planes by sliding averages of a few odd widths along every row
 * and then every column. The widths are chosen once from sigma; each task then copies a line into
 * its thread's buffers, runs all passes there and writes the line back. The column pass reads what
 * the row pass wrote, so the two cannot be swapped into one loop or overlap. Tasks of one
 * direction write separate lines and share only the widths and the pixel storage.
 */
#include "Backgrounds/BoxBlur.h"

#include "Chromafold/ParallelRows.h"
#include "Chromafold/RowTasks.h"

#include <algorithm>
#include <cmath>
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

namespace {

// One box pass over a line of `count` pixels (`channels` floats each), reading `in` and writing
// `out`, edges clamped. A running sum keeps the cost independent of the width.
void boxPass(const float* in, float* out, int count, int width, int channels) {
    // Widths are odd, so the window reaches equally far to both sides: width 5 covers two pixels
    // before, the pixel and two after. An even width would sum one pixel more than the scale
    // divides by.
    const int radius = width / 2;
    const float scale = 1.0f / float(width);
    if (channels == 1) {
        // One channel (a shadow's alpha): the same sums, with the pixels away from the ends read
        // without clamping their places.
        const auto at = [&](int i) { return in[std::clamp(i, 0, count - 1)]; };
        // Kept in double because the same sum is added to and subtracted from along the whole
        // line, where float rounding errors would build up.
        double sum = 0;
        // The window about pixel 0. Places before the line read pixel 0, which is thus counted
        // radius + 1 times.
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        int i = 0;
        for (; i < count && i < radius; ++i) {
            out[i] = float(sum) * scale;
            // Moves the window from i to i + 1: the pixel entering on the right is added and the
            // one leaving on the left is dropped.
            sum += at(i + radius + 1) - at(i - radius);
        }
        // Here both i - radius and i + radius + 1 lie inside the line. With 10 pixels and radius 2
        // this loop covers 2 to 6, the first covers 0 and 1, and the last covers 7 to 9. For a
        // line shorter than the window it does not run at all.
        for (; i < count - radius - 1; ++i) {
            out[i] = float(sum) * scale;
            sum += in[i + radius + 1] - in[i - radius];
        }
        for (; i < count; ++i) {
            out[i] = float(sum) * scale;
            sum += at(i + radius + 1) - at(i - radius);
        }
        return;
    }
    for (int c = 0; c < channels; ++c) {
        // Channels are interleaved, so the pixel's place is clamped before it is turned into an
        // index; clamping the index itself would mix channels at the ends.
        auto at = [&](int i) { return in[std::clamp(i, 0, count - 1) * channels + c]; };
        double sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < count; ++i) {
            out[i * channels + c] = float(sum) * scale;
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

// Blurs one line in place with every box width in turn; `scratch` holds the same number of floats.
void blurLine(std::vector<float>& line, std::vector<float>& scratch, int count,
              const std::vector<int>& widths, int channels) {
    for (int width : widths) {
        boxPass(line.data(), scratch.data(), count, width, channels);
        // The output becomes the next pass's input, and after the last pass the result is in
        // `line`. Both vectors must hold at least count * channels floats.
        line.swap(scratch);
    }
}

struct Lines {
    std::vector<float> line;
    std::vector<float> scratch;
};

} // namespace

namespace BoxBlur {

std::vector<int> boxWidths(double sigma, int passes) {
    passes = std::max(passes, 1);
    // A box of width w has variance (w * w - 1) / 12, and variances add up over the passes; this
    // is the width at which they reach sigma squared.
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = int(std::floor(ideal));
    // Lowered to an odd width, so the ideal one lies between `lower` and the next odd width,
    // `upper`.
    if (lower % 2 == 0)
        --lower;
    lower = std::max(lower, 1);
    // The passes are split between the two widths to come near the wanted variance. Sigma 28 with
    // 3 passes gives an ideal of 56.01, so 55 and 57; m is 1.5, rounded to 2, and the widths are
    // 55, 55, 57.
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
                     (-4.0 * lower - 4.0);
    const int lowerCount = std::clamp(int(std::lround(m)), 0, passes);
    std::vector<int> widths;
    for (int i = 0; i < passes; ++i)
        widths.push_back(i < lowerCount ? lower : upper);
    return widths;
}

QImage blurred(const QImage& source, double sigma, int passes) {
    if (source.isNull())
        return {};
    // 16 bits a channel between the two directions, so that heavy blurs show no banding.
    constexpr int channels = 4;
    QImage work = source.convertToFormat(QImage::Format_RGBA64_Premultiplied);
    if (!std::isfinite(sigma) || sigma < 0.5)
        return work.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<int> widths = boxWidths(sigma, passes);
    const int width = work.width();
    const int height = work.height();
    // One buffer size serves both directions, since a line is a row first and a column later.
    const int longest = std::max(width, height);
    // Rows are addressed from one pointer taken here: scanLine() on a shared picture is not for threads.
    uchar* bits = work.bits();
    const qsizetype stride = work.bytesPerLine();
    auto row = [&](int y) { return reinterpret_cast<quint16*>(bits + y * stride); };
    // Each thread gets its own pair of buffers on its first use and keeps them for later lines, so
    // lines need no allocation and no lock.
    tbb::enumerable_thread_specific<Lines> perThread([&] {
        return Lines{std::vector<float>(size_t(longest) * channels),
                     std::vector<float>(size_t(longest) * channels)};
    });

    forRowTasks(tbb::blocked_range<int>(0, height, rowsPerTask(width)),
                [&](const tbb::blocked_range<int>& rows) {
                    Lines& lines = perThread.local();
                    for (int y = rows.begin(); y != rows.end(); ++y) {
                        quint16* pixels = row(y);
                        // Values stay on the 0 to 65535 scale as floats, so the passes round
                        // nothing to whole numbers in between.
                        for (int i = 0; i < width * channels; ++i)
                            lines.line[i] = pixels[i];
                        blurLine(lines.line, lines.scratch, width, widths, channels);
                        // Rounded once per direction, and clamped because float error could carry
                        // a sum just past either end of the range.
                        for (int i = 0; i < width * channels; ++i)
                            pixels[i] = quint16(std::clamp(std::lround(lines.line[i]), 0l, 65535l));
                    }
                });
    forRowTasks(
        tbb::blocked_range<int>(0, width, rowsPerTask(height)), [&](const tbb::blocked_range<int>& columns) {
            Lines& lines = perThread.local();
            for (int x = columns.begin(); x != columns.end(); ++x) {
                // The column is gathered into consecutive floats, so the same line code serves
                // both directions.
                for (int y = 0; y < height; ++y) {
                    const quint16* pixel = row(y) + x * channels;
                    for (int c = 0; c < channels; ++c)
                        lines.line[y * channels + c] = pixel[c];
                }
                blurLine(lines.line, lines.scratch, height, widths, channels);
                for (int y = 0; y < height; ++y) {
                    quint16* pixel = row(y) + x * channels;
                    for (int c = 0; c < channels; ++c)
                        pixel[c] = quint16(std::clamp(std::lround(lines.line[y * channels + c]), 0l, 65535l));
                }
            }
        });
    return work.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void blurPlane(std::vector<float>& plane, int width, int height, double sigma, int passes) {
    // A plane with too few values is left alone, since the loops below address width * height of
    // them. A longer one is accepted and its tail is not touched.
    if (width <= 0 || height <= 0 || plane.size() < std::size_t(width) * std::size_t(height) ||
        !std::isfinite(sigma) || sigma < 0.5)
        return;
    const std::vector<int> widths = boxWidths(sigma, passes);
    const int longest = std::max(width, height);
    tbb::enumerable_thread_specific<Lines> perThread([&] {
        return Lines{std::vector<float>(size_t(longest)), std::vector<float>(size_t(longest))};
    });
    float* values = plane.data();
    forRowTasks(tbb::blocked_range<int>(0, height, rowsPerTask(width)),
                [&](const tbb::blocked_range<int>& rows) {
                    Lines& lines = perThread.local();
                    for (int y = rows.begin(); y != rows.end(); ++y) {
                        float* row = values + std::size_t(y) * std::size_t(width);
                        // The buffer may be longer than the row; only its first `width` floats are
                        // filled, blurred and copied back.
                        std::copy(row, row + width, lines.line.begin());
                        blurLine(lines.line, lines.scratch, width, widths, 1);
                        std::copy(lines.line.begin(), lines.line.begin() + width, row);
                    }
                });
    forRowTasks(
        tbb::blocked_range<int>(0, width, rowsPerTask(height)), [&](const tbb::blocked_range<int>& columns) {
            Lines& lines = perThread.local();
            for (int x = columns.begin(); x != columns.end(); ++x) {
                for (int y = 0; y < height; ++y)
                    lines.line[std::size_t(y)] = values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                blurLine(lines.line, lines.scratch, height, widths, 1);
                for (int y = 0; y < height; ++y)
                    values[std::size_t(y) * std::size_t(width) + std::size_t(x)] = lines.line[std::size_t(y)];
            }
        });
}

} // namespace BoxBlur
