#include "Analysis/Text/TextRecognizerLineFinder.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// A flat run this long is a panel's background: glyph strokes of interface text are shorter.
constexpr int backgroundRun = 20;
// Neighbouring pixels this close in grey belong to one flat run (gradients and noise).
constexpr int flatStep = 2;
constexpr int flatRange = 8;

// Marks the pixels of long flat runs along one row or column of `count` pixels, read through `at`
// and placed in `background` through `index`.
template <typename At, typename Index>
void markFlatRuns(int count, At at, Index index, std::vector<uchar>& background) {
    int start = 0;
    int low = at(0), high = at(0);
    const auto close = [&](int end) {
        if (end - start >= backgroundRun) {
            for (int i = start; i < end; ++i) {
                background[index(i)] = 1;
            }
        }
    };
    for (int i = 1; i < count; ++i) {
        const int value = at(i);
        low = std::min(low, value);
        high = std::max(high, value);
        if (std::abs(value - at(i - 1)) > flatStep || high - low > flatRange) {
            close(i);
            start = i;
            low = high = value;
        }
    }
    close(count);
}

struct Disjoint {
    std::vector<int> parent;
    explicit Disjoint(size_t count) : parent(count) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int i) {
        while (parent[size_t(i)] != i) {
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    }
    void join(int a, int b) { parent[size_t(find(a))] = find(b); }
};

// Boxes of 8-connected ink, in pixels.
std::vector<QRect> inkComponents(const std::vector<uchar>& ink, int width, int height) {
    std::vector<int> label(ink.size(), -1);
    Disjoint sets(0);
    int next = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t here = size_t(y) * size_t(width) + size_t(x);
            if (!ink[here]) {
                continue;
            }
            int own = -1;
            const auto touch = [&](int nx, int ny) {
                if (nx < 0 || nx >= width || ny < 0) {
                    return;
                }
                const int other = label[size_t(ny) * size_t(width) + size_t(nx)];
                if (other < 0) {
                    return;
                }
                if (own < 0) {
                    own = other;
                } else {
                    sets.join(own, other);
                }
            };
            touch(x - 1, y);
            touch(x - 1, y - 1);
            touch(x, y - 1);
            touch(x + 1, y - 1);
            if (own < 0) {
                own = next++;
                sets.parent.push_back(own);
            }
            label[here] = own;
        }
    }
    std::vector<QRect> boxes(static_cast<size_t>(next));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int own = label[size_t(y) * size_t(width) + size_t(x)];
            if (own >= 0) {
                QRect& box = boxes[size_t(sets.find(own))];
                box = box.isNull() ? QRect(x, y, 1, 1) : box.united(QRect(x, y, 1, 1));
            }
        }
    }
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const QRect& box) { return box.isNull(); }),
                boxes.end());
    return boxes;
}

int overlap(int aStart, int aEnd, int bStart, int bEnd) {
    return std::min(aEnd, bEnd) - std::max(aStart, bStart);
}

// Glyph pieces that belong together: the dot over an i, the parts of a colon or an equals sign, and
// glyphs beside each other on one row, words apart at most.
std::vector<QRect> joinedIntoLines(std::vector<QRect> pieces) {
    std::sort(pieces.begin(), pieces.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    Disjoint sets(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QRect& a = pieces[i];
        // Words are nearer than about a glyph's height; columns and table cells are further apart.
        const int reach = std::max(8, a.height() * 8 / 5);
        for (size_t j = i + 1; j < pieces.size() && pieces[j].left() <= a.right() + reach; ++j) {
            const QRect& b = pieces[j];
            const int shortest = std::min(a.height(), b.height());
            const int tallest = std::max(a.height(), b.height());
            const int across = overlap(a.left(), a.right() + 1, b.left(), b.right() + 1);
            const int down = overlap(a.top(), a.bottom() + 1, b.top(), b.bottom() + 1);
            // A dot sits close over its stem; the rows of dense text are further apart.
            const bool stacked = across * 2 >= std::min(a.width(), b.width()) && shortest * 2 <= tallest &&
                                 down >= -std::max(2, tallest / 5);
            const bool besides =
                down * 10 >= shortest * 3 && b.left() - a.right() - 1 <= std::max(8, tallest * 8 / 5);
            if (stacked || besides) {
                sets.join(int(i), int(j));
            }
        }
    }
    std::vector<QRect> lines(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        QRect& line = lines[size_t(sets.find(int(i)))];
        line = line.isNull() ? pieces[i] : line.united(pieces[i]);
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QRect& box) { return box.isNull(); }),
                lines.end());
    return lines;
}

} // namespace

std::vector<QRect> findTextLines(const QImage& grey) {
    const int width = grey.width();
    const int height = grey.height();
    if (width < 2 || height < 2) {
        return {};
    }
    std::vector<uchar> background(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uchar* row = grey.constScanLine(y);
        const size_t start = size_t(y) * size_t(width);
        markFlatRuns(
            width, [row](int x) { return int(row[x]); }, [start](int x) { return start + size_t(x); },
            background);
    }
    for (int x = 0; x < width; ++x) {
        markFlatRuns(
            height, [&grey, x](int y) { return int(grey.constScanLine(y)[x]); },
            [width, x](int y) { return size_t(y) * size_t(width) + size_t(x); }, background);
    }
    // Pixels at the level of the panel to their left are background too: the gaps between words
    // of dense text are short both across and down.
    for (int y = 0; y < height; ++y) {
        const uchar* row = grey.constScanLine(y);
        uchar* marks = background.data() + size_t(y) * size_t(width);
        int level = -1;
        for (int x = 0; x < width; ++x) {
            if (marks[x]) {
                level = row[x];
            } else if (level >= 0 && std::abs(row[x] - level) <= flatRange) {
                marks[x] = 1;
            }
        }
    }
    for (uchar& pixel : background) {
        pixel = pixel ? 0 : 1;
    }
    std::vector<QRect> pieces = inkComponents(background, width, height);
    // Panel edges, rules and pictures are no glyphs.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const QRect& box) { return box.height() > 64 || box.width() > 400; }),
                 pieces.end());
    std::vector<QRect> lines = joinedIntoLines(std::move(pieces));
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QRect& box) { return box.height() < 5 || box.width() < 4; }),
                lines.end());
    return lines;
}
