#include "Analysis/Image/GraphCut/GraphCutModule.h"

#include "Analysis/Image/SubjectMask.h"

#include <array>
#include <cmath>
#include <exception>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int graphCutRounds = 5;
// Edge colours on a grid of 16 levels a channel; a pixel whose cell lies at least this many cells
// from every cell the edge fills is unlike the edge.
constexpr double unlikeEdgeCells = 1.5;
// Parts of the subject smaller than this share of the picture are noise.
constexpr double smallestPartShare = 0.002;

int colourCell(const cv::Vec3b& bgr) {
    return (bgr[2] >> 4) << 8 | (bgr[1] >> 4) << 4 | bgr[0] >> 4;
}

// For each cell of the colour grid, whether it lies far from every cell the edge band fills.
std::vector<bool> cellsUnlikeEdge(const cv::Mat& bgr, const cv::Mat& band) {
    std::array<int, 4096> counts{};
    int banded = 0;
    for (int y = 0; y < bgr.rows; ++y) {
        for (int x = 0; x < bgr.cols; ++x) {
            if (band.at<uchar>(y, x)) {
                ++counts[colourCell(bgr.at<cv::Vec3b>(y, x))];
                ++banded;
            }
        }
    }
    // A cell a stray pixel or two fill does not describe the backdrop.
    const int filled = std::max(1, banded / 2000);
    std::vector<std::array<int, 3>> edgeCells;
    for (int cell = 0; cell < 4096; ++cell) {
        if (counts[cell] >= filled) {
            edgeCells.push_back({cell >> 8, (cell >> 4) & 15, cell & 15});
        }
    }
    std::vector<bool> unlike(4096, true);
    const double limit = unlikeEdgeCells * unlikeEdgeCells;
    for (int cell = 0; cell < 4096; ++cell) {
        const int r = cell >> 8, g = (cell >> 4) & 15, b = cell & 15;
        for (const auto& edge : edgeCells) {
            const int dr = r - edge[0], dg = g - edge[1], db = b - edge[2];
            if (dr * dr + dg * dg + db * db < limit) {
                unlike[cell] = false;
                break;
            }
        }
    }
    return unlike;
}

// Keeps the parts of `subject` (0 or 1) at least `smallest` pixels large.
void dropSpecks(cv::Mat& subject, int smallest) {
    cv::Mat labels, stats, centroids;
    const int parts = cv::connectedComponentsWithStats(subject, labels, stats, centroids, 8, CV_32S);
    std::vector<uchar> keep(std::size_t(parts), 0);
    for (int part = 1; part < parts; ++part) {
        keep[std::size_t(part)] = stats.at<int>(part, cv::CC_STAT_AREA) >= smallest ? 1 : 0;
    }
    for (int y = 0; y < subject.rows; ++y) {
        for (int x = 0; x < subject.cols; ++x) {
            subject.at<uchar>(y, x) = keep[std::size_t(labels.at<int>(y, x))];
        }
    }
}

struct GraphCutStopped {};

void cutSubject(const std::uint8_t* pixels, int width, int height, int bytesPerLine, std::uint8_t* coverage,
                GraphCutCancelCheck isCancelled, void* context) {
    const cv::Mat bgra(height, width, CV_8UC4, const_cast<std::uint8_t*>(pixels), std::size_t(bytesPerLine));
    const double scale = std::min(1.0, double(graphCutWorkingSide) / std::max(width, height));
    cv::Mat working = bgra;
    if (scale < 1) {
        cv::resize(bgra, working,
                   cv::Size(std::max(1, int(std::lround(width * scale))),
                            std::max(1, int(std::lround(height * scale)))),
                   0, 0, cv::INTER_AREA);
    }
    cv::Mat bgr;
    cv::cvtColor(working, bgr, cv::COLOR_BGRA2BGR);

    const int bandWidth = std::max(2, int(std::lround(0.015 * std::min(bgr.cols, bgr.rows))));
    cv::Mat band = cv::Mat::ones(bgr.size(), CV_8U);
    if (bgr.cols > 2 * bandWidth && bgr.rows > 2 * bandWidth) {
        band(cv::Rect(bandWidth, bandWidth, bgr.cols - 2 * bandWidth, bgr.rows - 2 * bandWidth)) = 0;
    }
    const std::vector<bool> unlike = cellsUnlikeEdge(bgr, band);
    cv::Mat labels(bgr.size(), CV_8U);
    int likelySubject = 0;
    for (int y = 0; y < bgr.rows; ++y) {
        for (int x = 0; x < bgr.cols; ++x) {
            uchar label = cv::GC_PR_BGD;
            if (band.at<uchar>(y, x) || working.at<cv::Vec4b>(y, x)[3] < backdropAlpha) {
                label = cv::GC_BGD;
            } else if (unlike[std::size_t(colourCell(bgr.at<cv::Vec3b>(y, x)))]) {
                label = cv::GC_PR_FGD;
                ++likelySubject;
            }
            labels.at<uchar>(y, x) = label;
        }
    }
    const int smallest = std::max(20, int(smallestPartShare * bgr.cols * bgr.rows));
    if (likelySubject < smallest) {
        return;
    }

    // The cut's colour models start from k-means on the thread's generator: seeded, every run cuts
    // the same way.
    cv::theRNG().state = 0x5eed;
    cv::Mat backdropModel, subjectModel;
    for (int round = 0; round < graphCutRounds; ++round) {
        if (isCancelled != nullptr && isCancelled(context) != 0) {
            throw GraphCutStopped();
        }
        cv::grabCut(bgr, labels, cv::Rect(), backdropModel, subjectModel, 1,
                    round == 0 ? cv::GC_INIT_WITH_MASK : cv::GC_EVAL);
    }
    cv::Mat subject = (labels & 1);
    dropSpecks(subject, smallest);

    cv::Mat full;
    if (scale < 1) {
        cv::Mat soft;
        subject.convertTo(soft, CV_32F);
        cv::resize(soft, soft, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
        cv::threshold(soft, soft, 0.5, 255, cv::THRESH_BINARY);
        soft.convertTo(full, CV_8U);
    } else {
        full = subject * 255;
    }
    cv::Mat feathered(height, width, CV_8U, coverage);
    cv::blur(full, feathered, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    // Inward only: a backdrop pixel next to the subject stays clear instead of ringing it.
    cv::min(feathered, full, feathered);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
vistrolaGraphCutSubject(const std::uint8_t* bgra, int width, int height, int bytesPerLine,
                        std::uint8_t* coverage, GraphCutCancelCheck isCancelled, void* context) {
    // No exception may leave the module: the program that opened it may be built another way.
    try {
        cutSubject(bgra, width, height, bytesPerLine, coverage, isCancelled, context);
        return graphCutDone;
    } catch (const GraphCutStopped&) {
        return graphCutCancelled;
    } catch (const std::exception&) {
        return graphCutFailed;
    }
}
