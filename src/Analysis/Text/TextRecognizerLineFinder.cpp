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

// The widest gap between two words of one line, for glyphs as tall as `tallest`: about a glyph's
// height; columns and table cells are further apart.
int wordGap(int tallest) {
    return std::max(8, tallest * 8 / 5);
}

// Pieces taller than this are panel edges, rules and pictures rather than glyphs.
constexpr int tallestGlyph = 64;

// Unites the boxes in each set.
std::vector<QRect> unitedSets(const std::vector<QRect>& boxes, Disjoint& sets) {
    std::vector<QRect> united(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        QRect& box = united[size_t(sets.find(int(i)))];
        box = box.isNull() ? boxes[i] : box.united(boxes[i]);
    }
    united.erase(std::remove_if(united.begin(), united.end(), [](const QRect& box) { return box.isNull(); }),
                 united.end());
    return united;
}

// Glyph pieces that belong together: the dot over an i, the parts of a colon or an equals sign, and
// glyphs beside each other on one row, words apart at most.
std::vector<QRect> joinedIntoLines(std::vector<QRect> pieces) {
    std::sort(pieces.begin(), pieces.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    Disjoint sets(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QRect& a = pieces[i];
        // A short piece (a dash, an equals sign) may be a word apart from a tall one.
        for (size_t j = i + 1; j < pieces.size() && pieces[j].left() <= a.right() + wordGap(tallestGlyph);
             ++j) {
            const QRect& b = pieces[j];
            const int shortest = std::min(a.height(), b.height());
            const int tallest = std::max(a.height(), b.height());
            const int across = overlap(a.left(), a.right() + 1, b.left(), b.right() + 1);
            const int down = overlap(a.top(), a.bottom() + 1, b.top(), b.bottom() + 1);
            // A dot sits close over its stem; the rows of dense text are further apart.
            const bool stacked = across * 2 >= std::min(a.width(), b.width()) && shortest * 2 <= tallest &&
                                 down >= -std::max(2, tallest / 5);
            const bool besides = down * 10 >= shortest * 3 && b.left() - a.right() - 1 <= wordGap(tallest);
            if (stacked || besides) {
                sets.join(int(i), int(j));
            }
        }
    }
    return unitedSets(pieces, sets);
}

// Parts of a line left apart by the glyph rules, which compare glyphs two by two: quotes and dashes
// beside a word, an underscore below the baseline, and words on either side of such a mark. A part
// belongs to the line beside it, a word apart at most, when the two share most of their rows, or
// when it is small and lies within the line's rows (with a little room below the baseline).
bool belongTogether(const QRect& line, const QRect& part) {
    const int gap = std::max(part.left() - line.right(), line.left() - part.right()) - 1;
    if (gap > wordGap(std::max(line.height(), part.height()))) {
        return false;
    }
    const int shared = overlap(line.top(), line.bottom() + 1, part.top(), part.bottom() + 1);
    if (shared * 5 >= std::min(line.height(), part.height()) * 3) {
        return true;
    }
    const int room = std::max(2, line.height() / 4);
    return part.height() * 2 <= line.height() + 1 && part.top() >= line.top() - 1 &&
           part.bottom() <= line.bottom() + room;
}

std::vector<QRect> withLinePartsJoined(std::vector<QRect> lines) {
    // A joined line reaches further: again until nothing joins.
    for (size_t before = 0; before != lines.size();) {
        before = lines.size();
        std::sort(lines.begin(), lines.end(),
                  [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        Disjoint sets(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            for (size_t j = i + 1;
                 j < lines.size() && lines[j].left() <= lines[i].right() + wordGap(tallestGlyph); ++j) {
                if (belongTogether(lines[i], lines[j]) || belongTogether(lines[j], lines[i])) {
                    sets.join(int(i), int(j));
                }
            }
        }
        lines = unitedSets(lines, sets);
    }
    return lines;
}

// A piece where two panels of different shades meet (the rounded corner of a card) has one shade
// above it and another below; a glyph sits on one panel.
bool isPanelEdge(const QImage& grey, const QRect& piece) {
    if (piece.top() == 0 || piece.bottom() + 1 >= grey.height()) {
        return false;
    }
    const auto rowMean = [&](int y) {
        const uchar* row = grey.constScanLine(y);
        int sum = 0;
        for (int x = piece.left(); x <= piece.right(); ++x) {
            sum += row[x];
        }
        return sum / piece.width();
    };
    constexpr int panelContrast = 40;
    return std::abs(rowMean(piece.top() - 1) - rowMean(piece.bottom() + 1)) > panelContrast;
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
                                [&grey](const QRect& box) {
                                    return box.height() > tallestGlyph || box.width() > 400 ||
                                           isPanelEdge(grey, box);
                                }),
                 pieces.end());
    std::vector<QRect> lines = withLinePartsJoined(joinedIntoLines(std::move(pieces)));
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QRect& box) { return box.height() < 5 || box.width() < 4; }),
                lines.end());
    return lines;
}
