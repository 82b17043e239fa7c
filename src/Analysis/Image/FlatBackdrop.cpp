#include "Analysis/Image/FlatBackdrop.h"

#include <array>
#include <cstdlib>
#include <deque>

namespace {

// The largest difference in any channel from the backdrop colour that still counts as backdrop:
// anti-aliased edges and compression noise, not a subject of nearly the same colour.
constexpr int backdropTolerance = 16;
// The share of the edge ring that must be backdrop for the backdrop to be flat.
constexpr double flatShare = 0.97;
constexpr int ringWidth = 2;
// The share of transparent pixels in the edge ring that marks a picture already cut out.
constexpr double alreadyCutShare = 0.005;

bool isClear(QRgb pixel) {
    return qAlpha(pixel) < backdropAlpha;
}

bool isNear(QRgb pixel, QRgb colour) {
    return std::abs(qRed(pixel) - qRed(colour)) <= backdropTolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= backdropTolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= backdropTolerance;
}

template <typename Visit> void forEachRingPixel(const QImage& picture, Visit visit) {
    const int width = picture.width();
    const int height = picture.height();
    const int ring = std::min({ringWidth, width, height});
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const bool edgeRow = y < ring || y >= height - ring;
        for (int x = 0; x < width; ++x) {
            if (edgeRow || x < ring || x >= width - ring) {
                visit(row[x]);
            }
        }
    }
}

// The colour most of the opaque ring has: the mean of the fullest cell of a 16-level colour grid.
std::optional<QRgb> dominantRingColour(const QImage& picture) {
    std::array<int, 4096> counts{};
    forEachRingPixel(picture, [&](QRgb pixel) {
        if (!isClear(pixel)) {
            ++counts[(qRed(pixel) >> 4) << 8 | (qGreen(pixel) >> 4) << 4 | qBlue(pixel) >> 4];
        }
    });
    const auto fullest = std::max_element(counts.begin(), counts.end());
    if (*fullest == 0) {
        return std::nullopt;
    }
    const int cell = int(fullest - counts.begin());
    std::array<std::int64_t, 3> sums{};
    forEachRingPixel(picture, [&](QRgb pixel) {
        if (!isClear(pixel) &&
            ((qRed(pixel) >> 4) << 8 | (qGreen(pixel) >> 4) << 4 | qBlue(pixel) >> 4) == cell) {
            sums[0] += qRed(pixel);
            sums[1] += qGreen(pixel);
            sums[2] += qBlue(pixel);
        }
    });
    return qRgb(int(sums[0] / *fullest), int(sums[1] / *fullest), int(sums[2] / *fullest));
}

} // namespace

std::optional<SubjectMask> flatBackdropMask(const QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    std::int64_t clearInRing = 0;
    std::int64_t ringPixels = 0;
    forEachRingPixel(picture, [&](QRgb pixel) {
        ++ringPixels;
        clearInRing += isClear(pixel) ? 1 : 0;
    });
    // A picture already cut out (a window captured with its transparent corners) has its backdrop
    // taken away: all that is opaque is subject, even where it reaches the edge.
    const bool alreadyCut = double(clearInRing) >= alreadyCutShare * double(ringPixels);
    const std::optional<QRgb> colour = alreadyCut ? std::nullopt : dominantRingColour(picture);
    const auto isBackdrop = [&colour](QRgb pixel) {
        return isClear(pixel) || (colour && isNear(pixel, *colour));
    };
    if (!alreadyCut) {
        std::int64_t backdrop = 0;
        forEachRingPixel(picture, [&](QRgb pixel) { backdrop += isBackdrop(pixel) ? 1 : 0; });
        if (double(backdrop) < flatShare * double(ringPixels)) {
            return std::nullopt;
        }
    }

    SubjectMask mask{width, height, std::vector<std::uint8_t>(std::size_t(width) * height, 255)};
    const auto pixelAt = [&picture](int x, int y) {
        return reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x];
    };
    std::deque<std::pair<int, int>> open;
    const auto reach = [&](int x, int y) {
        std::uint8_t& cell = mask.coverage[std::size_t(y) * width + x];
        if (cell != 0 && isBackdrop(pixelAt(x, y))) {
            cell = 0;
            open.emplace_back(x, y);
        }
    };
    for (int x = 0; x < width; ++x) {
        reach(x, 0);
        reach(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        reach(0, y);
        reach(width - 1, y);
    }
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        if (x > 0) {
            reach(x - 1, y);
        }
        if (x + 1 < width) {
            reach(x + 1, y);
        }
        if (y > 0) {
            reach(x, y - 1);
        }
        if (y + 1 < height) {
            reach(x, y + 1);
        }
    }
    return mask;
}
