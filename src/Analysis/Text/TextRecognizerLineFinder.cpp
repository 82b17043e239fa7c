#include "Analysis/Text/TextRecognizerLineFinder.h"

#include "Analysis/Image/Resampling.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

namespace {

// A flat run this long is a panel's background: glyph strokes of interface text are shorter (at
// scale 1; a picture at twice the device pixels has strokes twice as long).
constexpr int backgroundRun = 20;
// Neighbouring pixels this close in grey belong to one flat run (gradients and noise).
constexpr int flatStep = 2;
constexpr int flatRange = 8;

// Pictures smaller than this are looked at on the calling thread alone: waking the other threads
// would cost more than they save, and a reading of many small pictures would keep them all busy.
constexpr std::int64_t leastParallelPixels = std::int64_t(1) << 19;

bool looksInParallel(const QImage& grey) {
    return std::int64_t(grey.width()) * grey.height() >= leastParallelPixels;
}

// Runs `each(i)` for every i below `count`, side by side in blocks of `block` when `parallel`: rows,
// or columns in blocks as wide as a cache line so that no two threads write the same line of marks.
template <typename Each> void inParallel(bool parallel, int count, int block, const Each& each) {
    if (!parallel) {
        for (int i = 0; i < count; ++i) {
            each(i);
        }
        return;
    }
    tbb::parallel_for(tbb::blocked_range<int>(0, (count + block - 1) / block),
                      [&](const tbb::blocked_range<int>& range) {
                          for (int i = range.begin() * block; i < std::min(count, range.end() * block); ++i) {
                              each(i);
                          }
                      });
}

// Marks the pixels of flat runs of `run` pixels or more along one row or column of `count` pixels,
// read through `at` and placed in `background` through `index`, when `isPanel(start, end)` agrees.
template <typename At, typename Index, typename IsPanel>
void markFlatRuns(int count, int run, At at, Index index, IsPanel isPanel, std::vector<uchar>& background) {
    int start = 0;
    int low = at(0), high = at(0);
    const auto close = [&](int end) {
        if (end - start >= run && isPanel(start, end)) {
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

// Marks the pixels of the picture's panels: long flat runs across and down, and pixels at the level
// of the panel to their left (the gaps between words of dense text are short both across and down).
// A run down shorter than twice `run` whose shade stands apart from the panel across from it is the
// stem of a tall letter (the l, d and h of 26 to 40 pixel text), not a panel.
std::vector<uchar> panelPixels(const QImage& grey, int run) {
    const int width = grey.width();
    const int height = grey.height();
    std::vector<uchar> background(size_t(width) * size_t(height), 0);
    const auto always = [](int, int) { return true; };
    const bool parallel = looksInParallel(grey);
    inParallel(parallel, height, 1, [&](int y) {
        const uchar* row = grey.constScanLine(y);
        const size_t start = size_t(y) * size_t(width);
        markFlatRuns(
            width, run, [row](int x) { return int(row[x]); }, [start](int x) { return start + size_t(x); },
            always, background);
    });
    const int longestStem = 2 * run;
    const auto down = [&](int x, const auto& isPanel, std::vector<uchar>& marks) {
        markFlatRuns(
            height, run, [&grey, x](int y) { return int(grey.constScanLine(y)[x]); },
            [width, x](int y) { return size_t(y) * size_t(width) + size_t(x); }, isPanel, marks);
    };
    // Runs down too long for a stem first: they and the runs across are the panels a stem's shade
    // is compared with.
    constexpr int columnBlock = 64;
    inParallel(parallel, width, columnBlock, [&](int x) {
        down(
            x, [&](int top, int bottom) { return bottom - top >= longestStem; }, background);
    });
    const std::vector<uchar> panels = background;
    inParallel(parallel, width, columnBlock, [&](int x) {
        const auto isPanel = [&](int top, int bottom) {
            if (bottom - top >= longestStem) {
                return true;
            }
            const int y = (top + bottom) / 2;
            const uchar* row = grey.constScanLine(y);
            const uchar* panel = panels.data() + size_t(y) * size_t(width);
            // The nearest panel across from the run's middle on each side, within a run's reach:
            // a stem stands apart from both (the side of a small panel from its outside only).
            const auto apartOn = [&](int step) {
                for (int side = x + step; side >= 0 && side < width && std::abs(side - x) <= run;
                     side += step) {
                    if (panel[side]) {
                        return std::abs(int(row[side]) - int(row[x])) > 2 * flatRange;
                    }
                }
                return false;
            };
            return !(apartOn(-1) && apartOn(1));
        };
        down(x, isPanel, background);
    });
    inParallel(parallel, height, 1, [&](int y) {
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
    });
    return background;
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

// A piece of 8-connected ink: its box, how far its ink stands apart from the panel beside it, and
// the side of the largest square of ink within it (glyph strokes are thin, icons solid).
struct Piece {
    QRect box;
    int contrast = 0;
    int solid = 0;
};

struct Pieces {
    std::vector<Piece> pieces;
    std::vector<int> label; // the piece of each pixel; -1 on panels
};

Pieces inkPieces(const QImage& grey, const std::vector<uchar>& background) {
    const int width = grey.width();
    const int height = grey.height();
    std::vector<int> label(background.size(), -1);
    Disjoint sets(0);
    int next = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t here = size_t(y) * size_t(width) + size_t(x);
            if (background[here]) {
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
    std::vector<int> compact(size_t(next), -1);
    size_t count = 0;
    for (int i = 0; i < next; ++i) {
        count += sets.find(i) == i ? 1 : 0;
    }
    // Pieces are met top row first: a piece's top is the row it is met on first, its bottom the row
    // it was last met on. Kept apart from the pieces, small, while every pixel is met.
    struct Extent {
        int left, top, right, bottom, contrast;
    };
    std::vector<Extent> extents;
    extents.reserve(count);
    for (int y = 0; y < height; ++y) {
        const uchar* row = grey.constScanLine(y);
        int* labels = label.data() + size_t(y) * size_t(width);
        int level = -1;
        for (int x = 0; x < width; ++x) {
            int& own = labels[x];
            if (own < 0) {
                level = row[x];
                continue;
            }
            int& index = compact[size_t(sets.find(own))];
            if (index < 0) {
                index = int(extents.size());
                extents.push_back({x, y, x, y, 0});
            }
            own = index;
            Extent& extent = extents[size_t(index)];
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
            extent.bottom = y;
            if (level >= 0) {
                extent.contrast = std::max(extent.contrast, std::abs(row[x] - level));
            }
        }
    }
    Pieces result;
    result.pieces.reserve(extents.size());
    for (const Extent& extent : extents) {
        result.pieces.push_back({QRect(QPoint(extent.left, extent.top), QPoint(extent.right, extent.bottom)),
                                 extent.contrast, 0});
    }
    // The side of the largest square of ink ending at each pixel, from the row above and this one.
    // Only ink at least half as far from the panel as the piece's darkest counts: the soft edges
    // between the letters of small text that touch make no solid block of them.
    std::vector<uchar> squareAbove(size_t(width) + 1, 0), square(size_t(width) + 1, 0);
    for (int y = 0; y < height; ++y) {
        const uchar* row = grey.constScanLine(y);
        const int* labels = label.data() + size_t(y) * size_t(width);
        int level = -1;
        for (int x = 0; x < width; ++x) {
            const int own = labels[x];
            if (own < 0) {
                level = row[x];
            }
            Piece* piece = own < 0 ? nullptr : &result.pieces[size_t(own)];
            if (piece == nullptr || (level >= 0 && std::abs(row[x] - level) * 2 < piece->contrast)) {
                square[size_t(x) + 1] = 0;
                continue;
            }
            square[size_t(x) + 1] = uchar(std::min(
                254,
                int(std::min({squareAbove[size_t(x)], squareAbove[size_t(x) + 1], square[size_t(x)]})) + 1));
            piece->solid = std::max(piece->solid, int(square[size_t(x) + 1]));
        }
        std::swap(square, squareAbove);
    }
    result.label = std::move(label);
    return result;
}

int overlap(int aStart, int aEnd, int bStart, int bEnd) {
    return std::min(aEnd, bEnd) - std::max(aStart, bStart);
}

int horizontalGap(const QRect& a, const QRect& b) {
    return std::max(b.left() - a.right(), a.left() - b.right()) - 1;
}

// The widest gap between two words of one line, for glyphs as tall as `tallest`: about a glyph's
// height; columns and table cells are further apart.
int wordGap(int tallest) {
    return std::max(8, tallest * 8 / 5);
}

// Glyphs of headlines up to about 128 pixels tall, descenders included.
constexpr int tallestGlyph = 144;
constexpr int widestGlyph = 400;
// Ink that stands no further apart than this from the panel beside it is the soft shading of a
// photo or a wallpaper; the faintest interface text stands out by far more.
constexpr int softContrast = 40;

enum class Kind { glyph, picture, none };

// A piece where two panels of different shades meet (the rounded corner of a card) has one shade
// above it and another below; the side of a coloured icon or button, thin and upright, one shade on
// its left and another on its right; a glyph sits on one panel.
bool isPanelEdge(const QImage& grey, const QRect& piece) {
    constexpr int panelContrast = 40;
    if (piece.top() > 0 && piece.bottom() + 1 < grey.height()) {
        const auto rowMean = [&](int y) {
            const uchar* row = grey.constScanLine(y);
            int sum = 0;
            for (int x = piece.left(); x <= piece.right(); ++x) {
                sum += row[x];
            }
            return sum / piece.width();
        };
        if (std::abs(rowMean(piece.top() - 1) - rowMean(piece.bottom() + 1)) > panelContrast) {
            return true;
        }
    }
    if (piece.left() > 0 && piece.right() + 1 < grey.width() && piece.width() * 4 <= piece.height()) {
        const auto columnMean = [&](int x) {
            int sum = 0;
            for (int y = piece.top(); y <= piece.bottom(); ++y) {
                sum += grey.constScanLine(y)[x];
            }
            return sum / piece.height();
        };
        return std::abs(columnMean(piece.left() - 1) - columnMean(piece.right() + 1)) > panelContrast;
    }
    return false;
}

// A solid block rather than strokes: glyph strokes are thin beside the glyph's size (and the flat
// insides of large glyphs' strokes are no ink).
bool isSolidBlock(const Piece& piece) {
    const int shortSide = std::min(piece.box.width(), piece.box.height());
    const int longSide = std::max(piece.box.width(), piece.box.height());
    return longSide < shortSide * 3 && piece.solid * 2 >= shortSide;
}

Kind kindOf(const QImage& grey, const Piece& piece) {
    const QRect& box = piece.box;
    if (box.height() > tallestGlyph || box.width() > widestGlyph || piece.contrast < softContrast) {
        return Kind::picture;
    }
    // An icon, a thumbnail, a swatch.
    if (piece.solid >= 7 && isSolidBlock(piece)) {
        return std::min(box.width(), box.height()) >= 32 ? Kind::picture : Kind::none;
    }
    return isPanelEdge(grey, box) ? Kind::none : Kind::glyph;
}

// Which pieces are dots of a pattern (a dotted texture, a halftone, a grid of dots): solid blocks
// repeated along their row at one pitch, alike in size, with the next row of the same pattern just
// above or below. Text holds dots too (full stops, the dots of i and j, a row of leader dots), but
// never rows of them stacked close: such dots joined into lines read as rows of letters that are not
// there. Only dots within a glyph's reach of each other are looked at: those further apart join no
// line anyway.
std::vector<uchar> patternDots(const Pieces& found, int width, int height) {
    const std::vector<Piece>& pieces = found.pieces;
    const auto pieceAt = [&](int x, int y) { return found.label[size_t(y) * size_t(width) + size_t(x)]; };
    // The next dot of the same size and row to the right of each dot, and its distance.
    std::vector<int> next(pieces.size(), -1), previous(pieces.size(), -1), pitch(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QRect& box = pieces[i].box;
        if (!isSolidBlock(pieces[i])) {
            continue;
        }
        const int y = box.center().y();
        const int reach = std::min(width - 1, box.right() + wordGap(box.height()) + 1);
        for (int x = box.right() + 1; x <= reach; ++x) {
            const int other = pieceAt(x, y);
            if (other < 0) {
                continue;
            }
            const QRect& beside = pieces[size_t(other)].box;
            if (beside.size() == box.size() && beside.top() == box.top() &&
                isSolidBlock(pieces[size_t(other)])) {
                next[i] = other;
                previous[size_t(other)] = int(i);
                pitch[i] = beside.left() - box.left();
            }
            break;
        }
    }
    // The pitch of the run of three or more evenly spaced dots each dot lies in; 0 for none.
    const auto step = [&](int from) {
        return from >= 0 && next[size_t(from)] >= 0 ? pitch[size_t(from)] : 0;
    };
    std::vector<int> runPitch(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int here = step(int(i));
        const int before = step(previous[i]);
        const int after = here > 0 ? step(next[i]) : 0;
        const int twoBefore = before > 0 ? step(previous[size_t(previous[i])]) : 0;
        if (here > 0 && (here == before || here == after)) {
            runPitch[i] = here;
        } else if (before > 0 && before == twoBefore) {
            runPitch[i] = before;
        }
    }
    // A run with another of the same pitch just above or below it, within two pitches.
    std::vector<uchar> inPattern(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (runPitch[i] == 0) {
            continue;
        }
        const QRect& box = pieces[i].box;
        const int x = box.center().x();
        const auto rowOfPattern = [&](int from, int to, int direction) {
            for (int y = from; y != to; y += direction) {
                if (const int other = pieceAt(x, y); other >= 0) {
                    return runPitch[size_t(other)] == runPitch[i];
                }
            }
            return false;
        };
        const int reach = 2 * runPitch[i];
        inPattern[i] = rowOfPattern(box.bottom() + 1, std::min(height, box.bottom() + 1 + reach), 1) ||
                       rowOfPattern(box.top() - 1, std::max(-1, box.top() - 1 - reach), -1);
    }
    return inPattern;
}

// Shapes this small hold no line; larger ones than a glyph's height have their runs as panels.
constexpr int smallestShape = 12;

// A small filled shape (a badge, a button, an initials avatar) is too small for the runs across it
// to be a panel: its fill is ink, one piece with whatever it holds. The line of text drawn on it
// (white digits on a coloured badge) stands apart from the fill within the shape's outline, with
// margins of fill around it; a sign about as wide as tall that fills nearly half the shape's height
// is an icon's, no text (see isIconSign). The line on the shape `piece` of `box`, if it holds one.
std::optional<QRect> textOnShape(const QImage& grey, const std::vector<int>& label, int piece,
                                 const QRect& box) {
    if (box.width() < smallestShape || box.height() < smallestShape || box.height() > tallestGlyph ||
        box.width() > widestGlyph || box.width() > box.height() * 12) {
        return {};
    }
    const int width = grey.width();
    std::array<int, 256> counts{};
    int own = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const int* labels = label.data() + size_t(y) * size_t(width);
        for (int x = box.left(); x <= box.right(); ++x) {
            if (labels[x] == piece) {
                ++counts[row[x]];
                ++own;
            }
        }
    }
    // The fill: the most common shade of the piece, give or take a run's range.
    int level = 0;
    int best = -1;
    for (int at = 0; at < 256; ++at) {
        int around = 0;
        for (int near = std::max(0, at - flatRange / 2); near <= std::min(255, at + flatRange / 2); ++near) {
            around += counts[size_t(near)];
        }
        if (around > best) {
            best = around;
            level = at;
        }
    }
    if (own == 0) {
        return {};
    }
    // The fill around the text may be panel in rows clear of it (runs across a badge above its
    // digits).
    const auto isFill = [&](int x, int y) {
        const int owner = label[size_t(y) * size_t(width) + size_t(x)];
        return (owner == piece || owner < 0) && std::abs(grey.constScanLine(y)[x] - level) <= flatRange;
    };
    int fill = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            fill += isFill(x, y) ? 1 : 0;
        }
    }
    if (fill * 2 < box.width() * box.height()) {
        return {};
    }
    // Within the outline: between fill on its row and fill on its column.
    std::vector<int> rowFirst(size_t(box.height()), -1), rowLast(size_t(box.height()), -1);
    std::vector<int> columnFirst(size_t(box.width()), -1), columnLast(size_t(box.width()), -1);
    QRect shape;
    // The side of the largest square of fill: a badge's or a button's margins around its text are
    // half as wide as the text is tall or more (an icon's around its sign some less), where a
    // glyph's strokes around its counters are thin.
    int fillSolid = 0;
    std::vector<int> fillAbove(size_t(box.width()) + 1, 0), fillHere(size_t(box.width()) + 1, 0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const size_t at = size_t(x - box.left()) + 1;
            fillHere[at] =
                isFill(x, y) ? std::min({fillAbove[at - 1], fillAbove[at], fillHere[at - 1]}) + 1 : 0;
            fillSolid = std::max(fillSolid, fillHere[at]);
        }
        std::swap(fillAbove, fillHere);
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (isFill(x, y)) {
                const size_t r = size_t(y - box.top()), c = size_t(x - box.left());
                rowFirst[r] = rowFirst[r] < 0 ? x : rowFirst[r];
                rowLast[r] = x;
                columnFirst[c] = columnFirst[c] < 0 ? y : columnFirst[c];
                columnLast[c] = y;
                shape |= QRect(x, y, 1, 1);
            }
        }
    }
    // The ink within the outline, as 8-connected parts, each with its box and the side of the largest
    // square of it.
    const int boxWidth = box.width();
    std::vector<int> part(size_t(boxWidth) * size_t(box.height()), -1);
    struct Part {
        QRect box;
        int solid = 0;
    };
    std::vector<Part> parts;
    Disjoint sets(0);
    std::vector<uchar> squareAbove(size_t(boxWidth) + 1, 0), square(size_t(boxWidth) + 1, 0);
    std::vector<int> solidOf;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const size_t r = size_t(y - box.top());
        std::fill(square.begin(), square.end(), 0);
        for (int x = box.left(); x <= box.right(); ++x) {
            const size_t c = size_t(x - box.left());
            const bool within = rowFirst[r] >= 0 && x > rowFirst[r] && x < rowLast[r] && y > columnFirst[c] &&
                                y < columnLast[c];
            if (!within || std::abs(row[x] - level) <= softContrast) {
                continue;
            }
            int joined = -1;
            const auto touch = [&](int nx, int ny) {
                if (nx < 0 || nx >= boxWidth || ny < 0) {
                    return;
                }
                const int other = part[size_t(ny) * size_t(boxWidth) + size_t(nx)];
                if (other >= 0) {
                    joined = joined < 0 ? other : joined;
                    sets.join(joined, other);
                }
            };
            const int cx = int(c), cy = int(r);
            touch(cx - 1, cy);
            touch(cx - 1, cy - 1);
            touch(cx, cy - 1);
            touch(cx + 1, cy - 1);
            if (joined < 0) {
                joined = int(sets.parent.size());
                sets.parent.push_back(joined);
            }
            part[r * size_t(boxWidth) + c] = joined;
            square[c + 1] =
                uchar(std::min(254, int(std::min({squareAbove[c], squareAbove[c + 1], square[c]})) + 1));
            solidOf.resize(sets.parent.size(), 0);
            solidOf[size_t(joined)] = std::max(solidOf[size_t(joined)], int(square[c + 1]));
        }
        std::swap(square, squareAbove);
    }
    std::vector<int> index(sets.parent.size(), -1);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < boxWidth; ++x) {
            const int own = part[size_t(y) * size_t(boxWidth) + size_t(x)];
            if (own < 0) {
                continue;
            }
            int& at = index[size_t(sets.find(own))];
            if (at < 0) {
                at = int(parts.size());
                parts.push_back({});
            }
            parts[size_t(at)].box |= QRect(box.left() + x, box.top() + y, 1, 1);
        }
    }
    for (size_t own = 0; own < solidOf.size(); ++own) {
        Part& whole = parts[size_t(index[size_t(sets.find(int(own)))])];
        whole.solid = std::max(whole.solid, solidOf[own]);
    }
    QRect ink;
    for (const Part& each : parts) {
        ink |= each.box;
    }
    if (ink.isNull() || ink.height() < 5 || !shape.adjusted(1, 1, -1, -1).contains(ink)) {
        return {};
    }
    // Strokes, not the counter of a bold glyph (one solid blob within it).
    const bool strokes = std::all_of(parts.begin(), parts.end(), [](const Part& each) {
        return each.solid * 3 <= std::max(each.box.width(), each.box.height());
    });
    const bool squareSign = ink.width() * 4 <= ink.height() * 5 && ink.height() * 4 <= ink.width() * 5 &&
                            ink.height() * 100 >= shape.height() * 43;
    if (strokes && !squareSign && fillSolid * 2 >= ink.height()) {
        return ink;
    }
    return {};
}

// Whether `line` is an icon's sign: about as wide as tall, on a panel of its own that ends close
// around it on all four sides (the icon's coloured square), where text on a badge or a button has a
// margin of some of its height at least on its sides, and text on a card runs on far.
bool isIconSign(const QImage& grey, const std::vector<int>& label, const QRect& line) {
    if (line.width() * 4 > line.height() * 5 || line.height() * 4 > line.width() * 5 || line.height() < 12) {
        return false;
    }
    const int reach = line.height() / 2;
    const QPoint middle = line.center();
    // The icon's shade and the shade beyond it, each the same on all four sides (a gradient or a
    // photo around a glyph changes from side to side).
    const auto alike = [](const std::array<int, 4>& levels) {
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        return *low >= 0 && *high - *low <= 2 * flatRange;
    };
    const auto apart = [](const std::array<int, 4>& inner, const std::array<int, 4>& outer) {
        return std::abs(inner[0] - outer[0]) > 2 * flatRange;
    };
    const auto at = [&](QPoint point) {
        return grey.rect().contains(point) ? int(grey.constScanLine(point.y())[point.x()]) : -1;
    };
    // Just outside the sign the icon's shade, beyond the icon's margin another.
    const int beyond = line.height() * 3 / 4;
    const std::array<QPoint, 4> nears{
        QPoint(line.left() - 2, middle.y()), QPoint(line.right() + 2, middle.y()),
        QPoint(middle.x(), line.top() - 2), QPoint(middle.x(), line.bottom() + 2)};
    const std::array<QPoint, 4> steps{QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)};
    std::array<int, 4> inner{}, outer{};
    for (size_t side = 0; side < 4; ++side) {
        inner[side] = at(nears[side]);
        outer[side] = at(nears[side] + steps[side] * beyond);
    }
    if (alike(inner) && alike(outer) && apart(inner, outer)) {
        return true;
    }
    // From the sign's middle, which is the icon's panel within a ring or between bars, as far as the
    // box was found (it may take in the icon's own rim) and half its height further: the first panel
    // shade met and the first one apart from it.
    const std::array<int, 4> distances{middle.x() - line.left() + reach, line.right() - middle.x() + reach,
                                       middle.y() - line.top() + reach, line.bottom() - middle.y() + reach};
    for (size_t side = 0; side < 4; ++side) {
        inner[side] = outer[side] = -1;
        QPoint from = middle;
        for (int i = 0; i <= distances[side] && outer[side] < 0; ++i, from += steps[side]) {
            if (!grey.rect().contains(from)) {
                break;
            }
            if (label[size_t(from.y()) * size_t(grey.width()) + size_t(from.x())] >= 0) {
                continue;
            }
            const int here = at(from);
            if (inner[side] < 0) {
                inner[side] = here;
            } else if (std::abs(here - inner[side]) > 2 * flatRange) {
                outer[side] = here;
            }
        }
    }
    return alike(inner) && alike(outer) && apart(inner, outer);
}

// Whether `line` is part of the icon whose sign is `sign`: the icon with its rim around the sign, or
// a part of the sign (one of its bars) found apart.
bool isOfIcon(const QRect& line, const QRect& sign) {
    const int margin = std::max(2, sign.height() / 3);
    return (line.contains(sign) && line.width() * 2 <= sign.width() * 3) ||
           sign.adjusted(-margin, -margin, margin, margin).contains(line);
}

// The corner of an outline (a button's, a field's) is a curve whose ends run on as the outline's
// straight sides, one across and one down: long flat runs just outside the corner's box, on a side
// and on its top or bottom, that stand apart from the panel. A glyph's box is ringed by its panel
// and by the ink of its neighbours; an underline runs along its bottom alone.
bool isOutlineCorner(const QImage& grey, const std::vector<int>& label, const QRect& box) {
    const QRect ring = box.adjusted(-1, -1, 1, 1);
    if (!grey.rect().contains(ring)) {
        return false;
    }
    const auto isPanel = [&](int x, int y) {
        return label[size_t(y) * size_t(grey.width()) + size_t(x)] < 0;
    };
    std::vector<int> panel;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            if (!box.contains(x, y) && isPanel(x, y)) {
                panel.push_back(grey.constScanLine(y)[x]);
            }
        }
    }
    if (panel.size() < 4) {
        return false;
    }
    std::nth_element(panel.begin(), panel.begin() + std::ptrdiff_t(panel.size() / 2), panel.end());
    const int level = panel[panel.size() / 2];
    const auto ruled = [&](int x, int y) {
        return isPanel(x, y) && std::abs(grey.constScanLine(y)[x] - level) > 40;
    };
    bool across = false, down = false;
    for (int x = box.left(); x <= box.right(); ++x) {
        across = across || ruled(x, ring.top()) || ruled(x, ring.bottom());
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        down = down || ruled(ring.left(), y) || ruled(ring.right(), y);
    }
    return across && down;
}

// Boxes near each other, found through a grid of small cells that each list the boxes over them, so
// that each box meets the boxes around it only. Every grid place and every pair looked at is work;
// past the budget nothing more is looked at.
class Neighbourhood {
public:
    Neighbourhood(const std::vector<QRect>& boxes, const QSize& size, std::int64_t& work, std::int64_t budget)
        : m_boxes(boxes), m_columns((size.width() + cell - 1) / cell),
          m_rows((size.height() + cell - 1) / cell), m_work(work), m_budget(budget),
          m_seen(boxes.size(), -1) {
        m_start.assign(size_t(m_columns) * size_t(m_rows) + 1, 0);
        m_work += std::int64_t(m_start.size());
        for (const QRect& box : boxes) {
            forCells(box, [&](size_t at) { ++m_start[at + 1]; });
            if (exhausted()) {
                return;
            }
        }
        std::partial_sum(m_start.begin(), m_start.end(), m_start.begin());
        m_listed.resize(size_t(m_start.back()));
        std::vector<int> filled(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < boxes.size(); ++i) {
            forCells(boxes[i], [&](size_t at) { m_listed[size_t(filled[at]++)] = int(i); });
        }
    }

    bool exhausted() const { return m_work > m_budget; }

    // Calls `near(j)` once for each box j other than box `i` that meets `window`.
    template <typename Near> void forEachNear(size_t i, const QRect& window, Near near) {
        if (exhausted()) {
            return;
        }
        forCells(window, [&](size_t at) {
            for (int k = m_start[at]; k < m_start[at + 1] && !exhausted(); ++k) {
                const int j = m_listed[size_t(k)];
                ++m_work;
                if (size_t(j) != i && m_seen[size_t(j)] != int(i) && m_boxes[size_t(j)].intersects(window)) {
                    m_seen[size_t(j)] = int(i);
                    near(size_t(j));
                }
            }
        });
    }

private:
    static constexpr int cell = 8;

    template <typename Visit> void forCells(const QRect& box, Visit visit) {
        const int left = std::clamp(box.left() / cell, 0, m_columns - 1);
        const int right = std::clamp(box.right() / cell, 0, m_columns - 1);
        const int top = std::clamp(box.top() / cell, 0, m_rows - 1);
        const int bottom = std::clamp(box.bottom() / cell, 0, m_rows - 1);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                visit(size_t(y) * size_t(m_columns) + size_t(x));
            }
        }
        m_work += std::int64_t(bottom - top + 1) * (right - left + 1);
    }

    const std::vector<QRect>& m_boxes;
    int m_columns, m_rows;
    std::int64_t& m_work;
    std::int64_t m_budget;
    std::vector<int> m_start;
    std::vector<int> m_listed;
    std::vector<int> m_seen;
};

// Glyph pieces that belong together: the dot over an i, the parts of a colon or an equals sign, and
// glyphs beside each other on one row, words apart at most.
bool joinAsGlyphs(const QRect& a, const QRect& b) {
    const int shortest = std::min(a.height(), b.height());
    const int tallest = std::max(a.height(), b.height());
    const int across = overlap(a.left(), a.right() + 1, b.left(), b.right() + 1);
    const int down = overlap(a.top(), a.bottom() + 1, b.top(), b.bottom() + 1);
    // A dot sits close over its stem; the rows of dense text are further apart.
    const bool stacked = across * 2 >= std::min(a.width(), b.width()) && shortest * 2 <= tallest &&
                         down >= -std::max(2, tallest / 5);
    // A short piece (a dash, an equals sign) may be a word apart from a tall one.
    const bool besides = down * 10 >= shortest * 3 && horizontalGap(a, b) <= wordGap(tallest);
    return stacked || besides;
}

// Parts of a line left apart by the glyph rules, which compare glyphs two by two: quotes and dashes
// beside a word, an underscore below the baseline, and words on either side of such a mark. A part
// belongs to the line beside it, a word apart at most, when the two share most of their rows, or
// when it is small and lies within the line's rows (with a little room below the baseline).
int roomBelow(const QRect& line) {
    return std::max(2, line.height() / 4);
}

bool belongTogether(const QRect& line, const QRect& part) {
    if (horizontalGap(line, part) > wordGap(std::max(line.height(), part.height()))) {
        return false;
    }
    const int shared = overlap(line.top(), line.bottom() + 1, part.top(), part.bottom() + 1);
    if (shared * 5 >= std::min(line.height(), part.height()) * 3) {
        return true;
    }
    return part.height() * 2 <= line.height() + 1 && part.top() >= line.top() - 1 &&
           part.bottom() <= line.bottom() + roomBelow(line);
}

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

// A mark standing apart at either end of a line (the icon before a file's name, a radio button's
// ring, a close cross after a label, the round end of a button's outline) is no glyph of it: a lone
// piece at least half the rest's height away, and shaped as no glyph beside it is: twice as tall as
// the rest and reaching above and below it (an outline's end: brackets and dollars are hardly
// taller than the text beside them), or about as wide
// as tall (a ring, a cross) and further than twice the widest gap within the rest, and either
// further than the rest's height or of another shade than the rest (icons are coloured, text is
// not): a word stands a space apart, a symbol after a number (a per cent, a unit) too, in the
// text's shade, and even a monospaced space beside a narrow glyph is no wider than the text's
// height.
// Returns `line` without such marks, cut where the round end of an outline stands within it;
// `inLine` are the glyph pieces within it.
std::vector<QRect> withoutMarksAtEnds(const QRect& line, std::vector<Piece> inLine) {
    std::sort(inLine.begin(), inLine.end(),
              [](const Piece& a, const Piece& b) { return a.box.left() < b.box.left(); });
    if (inLine.empty()) {
        return {line};
    }
    // The round ends of outlined pills and buttons: twice as tall as most pieces of the line and
    // reaching well above and below all its text, where a bracket ends about where the tallest
    // letters do. They are left out, and the words between two of them (pills in a row) are a
    // line of their own.
    std::vector<int> heights;
    for (const Piece& glyph : inLine) {
        heights.push_back(glyph.box.height());
    }
    std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t((heights.size() - 1) / 2),
                     heights.end());
    const int usualHeight = heights[(heights.size() - 1) / 2];
    QRect text;
    for (const Piece& glyph : inLine) {
        text |= glyph.box.height() < 2 * usualHeight ? glyph.box : QRect();
    }
    const auto isOutlineEnd = [&](const QRect& mark) {
        const int room = std::max(1, text.height() / 8);
        return mark.height() >= 2 * usualHeight && mark.top() <= text.top() - room &&
               mark.bottom() >= text.bottom() + room;
    };
    if (std::any_of(inLine.begin(), inLine.end(),
                    [&](const Piece& glyph) { return isOutlineEnd(glyph.box); })) {
        std::vector<QRect> parts(1);
        for (const Piece& glyph : inLine) {
            if (!isOutlineEnd(glyph.box)) {
                parts.back() |= glyph.box;
            } else if (!parts.back().isNull()) {
                parts.emplace_back();
            }
        }
        parts.erase(
            std::remove_if(parts.begin(), parts.end(), [](const QRect& part) { return part.isNull(); }),
            parts.end());
        return parts;
    }
    // Glyphs side by side: pieces over one another (the dot of an i, the bars of an equals sign)
    // are one.
    struct Column {
        QRect box;
        int contrast = 0;
        int pieces = 0;
    };
    std::vector<Column> columns;
    for (const Piece& glyph : inLine) {
        if (!columns.empty() && glyph.box.left() <= columns.back().box.right()) {
            columns.back().box |= glyph.box;
            columns.back().contrast = std::max(columns.back().contrast, glyph.contrast);
            ++columns.back().pieces;
        } else {
            columns.push_back({glyph.box, glyph.contrast, 1});
        }
    }
    // A mark and at least three glyphs beside it, two gaps within them.
    if (columns.size() < 4) {
        return {line};
    }
    int widestInner = 1;
    int innerHeight = 0;
    std::vector<int> contrasts;
    QRect inner;
    for (size_t k = 1; k + 1 < columns.size(); ++k) {
        innerHeight = std::max(innerHeight, columns[k].box.height());
        inner |= columns[k].box;
        contrasts.push_back(columns[k].contrast);
        if (k + 2 < columns.size()) {
            widestInner = std::max(widestInner, horizontalGap(columns[k].box, columns[k + 1].box));
        }
    }
    std::nth_element(contrasts.begin(), contrasts.begin() + std::ptrdiff_t(contrasts.size() / 2),
                     contrasts.end());
    const int textContrast = contrasts[contrasts.size() / 2];
    const auto standsApart = [&](const Column& mark, const Column& next) {
        const QRect& box = mark.box;
        const int gap = horizontalGap(box, next.box);
        const bool outlineEnd =
            box.height() >= innerHeight * 2 && box.top() <= inner.top() && box.bottom() >= inner.bottom();
        const bool iconShaped = box.width() * 3 >= box.height() * 2 && box.height() * 3 >= box.width() * 2;
        const bool otherShade = std::abs(mark.contrast - textContrast) * 4 > textContrast;
        const bool icon = iconShaped && gap > 2 * widestInner && (gap * 5 >= innerHeight * 7 || otherShade);
        return mark.pieces == 1 && gap * 2 >= innerHeight && (outlineEnd || icon);
    };
    const bool first = standsApart(columns.front(), columns[1]);
    const bool last = standsApart(columns.back(), columns[columns.size() - 2]);
    if (!first && !last) {
        return {line};
    }
    QRect kept = inner;
    kept |= first ? QRect() : columns.front().box;
    kept |= last ? QRect() : columns.back().box;
    return {kept};
}

// Whether the glyph pieces `inLine` (sorted by their left edges) are a phone's status bar marks and
// no text: a signal meter's bars first (solid and upright, side by side with their bottoms level,
// each taller than the one before; text's upright strokes beside one another are as tall), then
// a battery (an outline lying on its side, whole or in parts, as tall as the bars). An icon's sign of bars
// beside an upright stroke stays, for the icon rules to leave out whole.
bool isStatusMarks(const std::vector<Piece>& inLine) {
    const auto isBar = [](const Piece& piece) {
        return piece.solid + 1 >= piece.box.width() && piece.box.height() > piece.box.width();
    };
    const auto rises = [](const QRect& lower, const QRect& higher) {
        return std::abs(lower.bottom() - higher.bottom()) <= 1 &&
               std::abs(lower.width() - higher.width()) <= 1 &&
               (higher.height() - lower.height()) * 8 >= higher.height() &&
               horizontalGap(lower, higher) <= 2 * higher.width();
    };
    size_t bars = 1;
    while (bars < inLine.size() && isBar(inLine[bars - 1]) && isBar(inLine[bars]) &&
           rises(inLine[bars - 1].box, inLine[bars].box)) {
        ++bars;
    }
    if (bars < 2) {
        return false;
    }
    // After the bars only the battery, whole or in parts: as tall as the bars, lying on its side.
    QRect battery;
    for (size_t i = bars; i < inLine.size(); ++i) {
        battery |= inLine[i].box;
    }
    const int tallestBar = inLine[bars - 1].box.height();
    return !battery.isNull() && battery.width() * 2 >= battery.height() * 3 &&
           battery.height() * 2 >= tallestBar && battery.height() <= tallestBar * 3 / 2;
}

// The rows of the glyphs `set` (sorted by their tops) when they fall into more than one band with
// clear gaps between them, each no taller than `mostHeight`; else none.
std::vector<QRect> rowBands(const std::vector<QRect>& glyphs, const std::vector<size_t>& set,
                            int mostHeight) {
    std::vector<QRect> bands;
    for (const size_t i : set) {
        if (!bands.empty() && glyphs[i].top() <= bands.back().bottom()) {
            bands.back() |= glyphs[i];
        } else {
            bands.push_back(glyphs[i]);
        }
    }
    const bool rows = bands.size() > 1 && std::all_of(bands.begin(), bands.end(), [&](const QRect& band) {
                          return band.height() <= mostHeight;
                      });
    return rows ? bands : std::vector<QRect>();
}

// The rows of small text beside an icon as tall as all of them (a bulb beside a tip of two rows),
// which joined them into one piece of ink: without the icon, one or two pieces taller than any
// glyph of the text, the glyphs fall into bands of full rows. None when they do not.
std::vector<QRect> rowsBesideIcon(const std::vector<QRect>& glyphs, std::vector<size_t> set) {
    const auto shorter = [&](size_t a, size_t b) { return glyphs[a].height() < glyphs[b].height(); };
    constexpr int mostIcons = 2;
    for (int icon = 0; icon < mostIcons && set.size() > 4; ++icon) {
        const auto tallest = std::max_element(set.begin(), set.end(), shorter);
        const int iconHeight = glyphs[*tallest].height();
        set.erase(tallest);
        const int textHeight = glyphs[*std::max_element(set.begin(), set.end(), shorter)].height();
        if (iconHeight * 4 < textHeight * 5) {
            return {};
        }
        std::vector<QRect> bands = rowBands(glyphs, set, textHeight * 3 / 2 + 2);
        // Full rows of text: no underscore or mark below a line makes a band of its own.
        const bool fullRows = std::all_of(bands.begin(), bands.end(), [&](const QRect& band) {
            return band.height() * 3 >= textHeight * 2 && band.width() >= textHeight * 4;
        });
        if (!bands.empty()) {
            return fullRows ? bands : std::vector<QRect>();
        }
    }
    return {};
}

// A grid of square blocks over the picture, each marked where most of it is picture.
constexpr int blockSide = 16;
// Picture blocks this few apart are one picture: the glyphs of a headline on a photo, whose flat
// insides are no picture ink, stay on it.
constexpr int closingBlocks = 2;

struct Blocks {
    int columns = 0, rows = 0;
    std::vector<uchar> marked;
    uchar& at(int x, int y) { return marked[size_t(y) * size_t(columns) + size_t(x)]; }
};

// Widens (`widen`) or narrows the marked blocks by `radius` blocks in every direction.
Blocks reshaped(const Blocks& blocks, int radius, bool widen) {
    Blocks across = blocks, result = blocks;
    for (int y = 0; y < blocks.rows; ++y) {
        for (int x = 0; x < blocks.columns; ++x) {
            bool any = !widen;
            for (int dx = -radius; dx <= radius; ++dx) {
                const int nx = std::clamp(x + dx, 0, blocks.columns - 1);
                const bool marked = blocks.marked[size_t(y) * size_t(blocks.columns) + size_t(nx)];
                any = widen ? any || marked : any && marked;
            }
            across.at(x, y) = any;
        }
    }
    for (int y = 0; y < blocks.rows; ++y) {
        for (int x = 0; x < blocks.columns; ++x) {
            bool any = !widen;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int ny = std::clamp(y + dy, 0, blocks.rows - 1);
                const bool marked = across.at(x, ny);
                any = widen ? any || marked : any && marked;
            }
            result.at(x, y) = any;
        }
    }
    return result;
}

// The pictures, from the ink of pieces that are no glyphs, each with its pixels as the engine should
// see them: panels beside it filled with its mean grey. Lines found mostly on a picture are left to
// the engine with the rest of the picture's text (taken out of `lines`); the others are filled too.
std::vector<PictureArea> pictureAreas(const QImage& grey, const Pieces& found,
                                      const std::vector<uchar>& isPicture, std::vector<QRect>& lines) {
    const int width = grey.width();
    const int height = grey.height();
    Blocks counts{(width + blockSide - 1) / blockSide, (height + blockSide - 1) / blockSide, {}};
    std::vector<int> inkIn(size_t(counts.columns) * size_t(counts.rows), 0);
    for (int y = 0; y < height; ++y) {
        const int* labels = found.label.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            if (labels[x] >= 0 && isPicture[size_t(labels[x])]) {
                ++inkIn[size_t(y / blockSide) * size_t(counts.columns) + size_t(x / blockSide)];
            }
        }
    }
    counts.marked.resize(inkIn.size());
    for (size_t i = 0; i < inkIn.size(); ++i) {
        counts.marked[i] = inkIn[i] * 4 >= blockSide * blockSide;
    }
    Blocks blocks = reshaped(reshaped(counts, closingBlocks, true), closingBlocks, false);

    std::vector<PictureArea> areas;
    std::vector<uchar> means;
    std::vector<int> stack;
    for (int by = 0; by < blocks.rows; ++by) {
        for (int bx = 0; bx < blocks.columns; ++bx) {
            if (blocks.at(bx, by) != 1) {
                continue;
            }
            // The blocks of one picture, 4-connected; each is marked 2 once taken.
            QRect span(bx, by, 1, 1);
            int count = 0;
            stack.assign(1, by * blocks.columns + bx);
            blocks.at(bx, by) = 2;
            while (!stack.empty()) {
                const int here = stack.back();
                stack.pop_back();
                const int x = here % blocks.columns, y = here / blocks.columns;
                span = span.united(QRect(x, y, 1, 1));
                ++count;
                const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : steps) {
                    const int nx = x + step[0], ny = y + step[1];
                    if (nx >= 0 && ny >= 0 && nx < blocks.columns && ny < blocks.rows &&
                        blocks.at(nx, ny) == 1) {
                        blocks.at(nx, ny) = 2;
                        stack.push_back(ny * blocks.columns + nx);
                    }
                }
            }
            // Too small to hold a line of text.
            if (span.width() < 2 || span.height() < 2 || count < 6) {
                continue;
            }
            const QRect area =
                QRect(span.topLeft() * blockSide, span.size() * blockSide).intersected(grey.rect());
            PictureArea picture{area, grey.copy(area)};
            qint64 sum = 0, pixels = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const uchar* row = grey.constScanLine(y);
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (blocks.at(x / blockSide, y / blockSide) == 2) {
                        sum += row[x];
                        ++pixels;
                    }
                }
            }
            const uchar mean = uchar(pixels ? sum / pixels : 128);
            for (int y = area.top(); y <= area.bottom(); ++y) {
                uchar* row = picture.grey.scanLine(y - area.top());
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (blocks.at(x / blockSide, y / blockSide) != 2) {
                        row[x - area.left()] = mean;
                    }
                }
            }
            for (int y = span.top(); y <= span.bottom(); ++y) {
                for (int x = span.left(); x <= span.right(); ++x) {
                    if (blocks.at(x, y) == 2) {
                        blocks.at(x, y) = 3;
                    }
                }
            }
            areas.push_back(std::move(picture));
            means.push_back(mean);
        }
    }
    const auto onPicture = [&](const QRect& line) {
        int inside = 0;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x) {
                inside += blocks.at(x / blockSide, y / blockSide) == 3 ? 1 : 0;
            }
        }
        if (inside * 2 < line.width() * line.height()) {
            return false;
        }
        // A line on a flat panel of its own within the picture (a badge on a photo) stays a line.
        const int margin = std::max(2, line.height() / 4);
        const QRect ring = line.adjusted(-margin, -margin, margin, margin).intersected(grey.rect());
        int panel = 0, around = 0;
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            for (int x = ring.left(); x <= ring.right(); ++x) {
                if (!line.contains(x, y)) {
                    ++around;
                    panel += found.label[size_t(y) * size_t(width) + size_t(x)] < 0 ? 1 : 0;
                }
            }
        }
        return panel * 10 < around * 9;
    };
    lines.erase(std::remove_if(lines.begin(), lines.end(), onPicture), lines.end());
    for (size_t i = 0; i < areas.size(); ++i) {
        const QRect& area = areas[i].area;
        for (const QRect& line : lines) {
            const int margin = std::max(2, line.height() / 4);
            const QRect covered = line.adjusted(-margin, -margin, margin, margin).intersected(area);
            for (int y = covered.top(); y <= covered.bottom(); ++y) {
                std::fill_n(areas[i].grey.scanLine(y - area.top()) + (covered.left() - area.left()),
                            covered.width(), means[i]);
            }
        }
    }
    return areas;
}

// The lines and pictures at the picture's own size; `withPictures` false leaves pictures out.
TextRegions regionsAtSize(const QImage& grey, std::int64_t budget, bool withPictures, int run = backgroundRun,
                          std::vector<QRect>* iconSigns = nullptr) {
    TextRegions regions;
    const int width = grey.width();
    const int height = grey.height();
    if (width < 2 || height < 2) {
        return regions;
    }
    std::vector<uchar> background = panelPixels(grey, run);
    const Pieces found = inkPieces(grey, background);
    background = {};

    std::vector<uchar> isPicture(found.pieces.size(), 0);
    std::vector<QRect> shapeLines;
    std::vector<QRect> glyphs;
    std::vector<size_t> glyphPiece;
    const std::vector<uchar> inPattern = patternDots(found, width, height);
    for (size_t i = 0; i < found.pieces.size(); ++i) {
        if (inPattern[i]) {
            continue;
        }
        Kind kind = kindOf(grey, found.pieces[i]);
        if (kind == Kind::glyph && isOutlineCorner(grey, found.label, found.pieces[i].box)) {
            kind = Kind::none;
        }
        if (kind != Kind::picture) {
            if (const std::optional<QRect> text =
                    textOnShape(grey, found.label, int(i), found.pieces[i].box)) {
                kind = Kind::none;
                shapeLines.push_back(*text);
            }
        }

        switch (kind) {
        case Kind::glyph:
            glyphs.push_back(found.pieces[i].box);
            glyphPiece.push_back(i);
            break;
        case Kind::picture:
            isPicture[i] = 1;
            break;
        case Kind::none:
            break;
        }
    }

    // Glyphs into lines, each pair met by the taller of the two, whose reach covers both rules. A
    // piece around others (the outline of a button, a frame) is no glyph and joins nothing; a piece
    // taller than wide around a small one is a glyph whose stroke is broken (the bar of a dollar).
    // A frame's ink lies on all four sides of what it holds; the dot of an i within the box of
    // letters that run together (a ligature, small text whose letters touch) has none above it.
    const auto rings = [&](size_t piece, const QRect& inner) {
        const QRect& outer = found.pieces[piece].box;
        const auto ofPiece = [&](int x, int y) {
            return found.label[size_t(y) * size_t(width) + size_t(x)] == int(piece);
        };
        const QPoint middle = inner.center();
        bool left = false, right = false, above = false, below = false;
        for (int x = outer.left(); x < inner.left() && !left; ++x) {
            left = ofPiece(x, middle.y());
        }
        for (int x = inner.right() + 1; x <= outer.right() && !right; ++x) {
            right = ofPiece(x, middle.y());
        }
        for (int y = outer.top(); y < inner.top() && !above; ++y) {
            above = ofPiece(middle.x(), y);
        }
        for (int y = inner.bottom() + 1; y <= outer.bottom() && !below; ++y) {
            below = ofPiece(middle.x(), y);
        }
        return left && right && above && below;
    };
    // A rule between two pieces (a table's faint grid line, the sides of two buttons) ends a line
    // however close they are: panel pixels of two levels across the gap's middle row.
    const auto ruledBetween = [&](const QRect& a, const QRect& b) {
        const QRect& left = a.left() <= b.left() ? a : b;
        const QRect& right = a.left() <= b.left() ? b : a;
        const int top = std::max(a.top(), b.top());
        const int bottom = std::min(a.bottom(), b.bottom());
        if (top > bottom || right.left() - left.right() <= 2) {
            return false;
        }
        const int y = (top + bottom) / 2;
        const uchar* row = grey.constScanLine(y);
        const int* labels = found.label.data() + size_t(y) * size_t(width);
        int level = -1;
        regions.work += right.left() - left.right();
        for (int x = left.right() + 1; x < right.left(); ++x) {
            if (labels[x] >= 0) {
                continue;
            }
            if (level < 0) {
                level = row[x];
            } else if (std::abs(row[x] - level) > 2 * flatRange) {
                return true;
            }
        }
        return false;
    };
    Disjoint glyphSets(glyphs.size());
    {
        std::vector<std::pair<int, int>> pairs;
        std::vector<uchar> frame(glyphs.size(), 0);
        Neighbourhood near(glyphs, grey.size(), regions.work, budget);
        for (size_t i = 0; i < glyphs.size() && !near.exhausted(); ++i) {
            const QRect& a = glyphs[i];
            const int reach = wordGap(a.height()) + 1;
            const int rise = std::max(2, a.height() / 5) + 1;
            near.forEachNear(i, a.adjusted(-reach, -rise, reach, rise), [&](size_t j) {
                const QRect& b = glyphs[j];
                if (b.height() > a.height()) {
                    return;
                }
                if (a.contains(b, true) && b.width() * b.height() * 4 <= a.width() * a.height() &&
                    a.width() >= a.height() && rings(glyphPiece[i], b)) {
                    frame[i] = 1;
                } else if (joinAsGlyphs(a, b) && !ruledBetween(a, b)) {
                    pairs.emplace_back(int(i), int(j));
                }
            });
        }
        if (near.exhausted()) {
            regions.gaveUp = true;
            return regions;
        }
        for (const auto& [a, b] : pairs) {
            if (!frame[size_t(a)] && !frame[size_t(b)]) {
                glyphSets.join(a, b);
            }
        }
        for (size_t i = 0; i < glyphs.size(); ++i) {
            if (frame[i]) {
                glyphs[i] = QRect();
            }
        }
    }
    // A line far taller than its tallest glyph is a chain of pieces of a picture, no text.
    std::vector<QRect> united(glyphs.size());
    std::vector<int> tallest(glyphs.size(), 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].isNull()) {
            continue;
        }
        const size_t root = size_t(glyphSets.find(int(i)));
        united[root] = united[root].isNull() ? glyphs[i] : united[root].united(glyphs[i]);
        tallest[root] = std::max(tallest[root], glyphs[i].height());
    }
    // Unless it is rows of text joined by a mark between them (a full stop over the next row's
    // letter): its glyphs then fall into bands of rows with clear gaps, each band a line.
    std::vector<std::vector<size_t>> members(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        if (!glyphs[i].isNull()) {
            members[size_t(glyphSets.find(int(i)))].push_back(i);
        }
    }
    std::vector<QRect> lines;
    for (size_t root = 0; root < glyphs.size(); ++root) {
        if (members[root].empty()) {
            continue;
        }
        const int mostHeight = tallest[root] * 3 / 2 + 2;
        std::vector<size_t>& set = members[root];
        std::sort(set.begin(), set.end(),
                  [&](size_t a, size_t b) { return glyphs[a].top() < glyphs[b].top(); });
        std::vector<QRect> bands;
        if (united[root].height() > mostHeight) {
            bands = rowBands(glyphs, set, mostHeight);
        }
        if (bands.empty()) {
            bands = rowsBesideIcon(glyphs, set);
        }
        if (!bands.empty()) {
            lines.insert(lines.end(), bands.begin(), bands.end());
        } else if (united[root].height() <= mostHeight) {
            lines.push_back(united[root]);
        } else {
            for (const size_t i : set) {
                isPicture[glyphPiece[i]] = 1;
            }
        }
    }

    // Parts of lines into lines; a joined line reaches further, so again until nothing joins.
    for (size_t before = 0; before != lines.size();) {
        before = lines.size();
        Disjoint sets(lines.size());
        Neighbourhood near(lines, grey.size(), regions.work, budget);
        for (size_t i = 0; i < lines.size() && !near.exhausted(); ++i) {
            const QRect& a = lines[i];
            const int reach = wordGap(a.height()) + 1;
            near.forEachNear(i, a.adjusted(-reach, -2, reach, roomBelow(a) + 1), [&](size_t j) {
                // Parts of one line keep its height: a join that would stack them is no line.
                if (lines[j].height() <= a.height() &&
                    a.united(lines[j]).height() <= a.height() * 3 / 2 + 2 &&
                    (belongTogether(a, lines[j]) || belongTogether(lines[j], a)) &&
                    !ruledBetween(a, lines[j])) {
                    sets.join(int(i), int(j));
                }
            });
        }
        if (near.exhausted()) {
            regions.gaveUp = true;
            return regions;
        }
        lines = unitedSets(lines, sets);
    }
    // Marks beside a line: only lines are looked into, so a picture of marks without lines costs
    // nothing more. A status bar's marks are left out as icons' signs are, at every size.
    std::vector<QRect> statusMarks;
    if (!lines.empty()) {
        Neighbourhood near(glyphs, grey.size(), regions.work, budget);
        std::vector<QRect> kept;
        for (size_t i = 0; i < lines.size() && !near.exhausted(); ++i) {
            std::vector<Piece> inLine;
            near.forEachNear(glyphs.size() + i, lines[i], [&](size_t j) {
                if (lines[i].contains(glyphs[j])) {
                    inLine.push_back(found.pieces[glyphPiece[j]]);
                }
            });
            std::sort(inLine.begin(), inLine.end(),
                      [](const Piece& a, const Piece& b) { return a.box.left() < b.box.left(); });
            if (isStatusMarks(inLine)) {
                statusMarks.push_back(lines[i]);
                continue;
            }
            for (const QRect& part : withoutMarksAtEnds(lines[i], std::move(inLine))) {
                kept.push_back(part);
            }
        }
        if (near.exhausted()) {
            regions.gaveUp = true;
            return regions;
        }
        lines = std::move(kept);
    }
    // Icons' signs, and the outlines of the icons around them, are no lines.
    std::vector<QRect> signs = statusMarks;
    for (const QRect& line : lines) {
        if (isIconSign(grey, found.label, line)) {
            signs.push_back(line);
        }
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const QRect& line) {
                                   return std::any_of(signs.begin(), signs.end(), [&](const QRect& sign) {
                                       return isOfIcon(line, sign);
                                   });
                               }),
                lines.end());
    if (iconSigns != nullptr) {
        *iconSigns = signs;
    }
    // Glyphs of the text on a shape found apart (light digits at the panel's shade) are read with it.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const QRect& line) {
                                   return std::any_of(shapeLines.begin(), shapeLines.end(),
                                                      [&](const QRect& text) {
                                                          return text.adjusted(-2, -2, 2, 2).contains(line);
                                                      });
                               }),
                lines.end());
    lines.insert(lines.end(), shapeLines.begin(), shapeLines.end());
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QRect& box) {
                                   return box.height() < 5 || box.width() < 4 ||
                                          box.height() > tallestGlyph * 3 / 2;
                               }),
                lines.end());
    if (withPictures) {
        regions.pictures = pictureAreas(grey, found, isPicture, lines);
    }
    regions.lines = std::move(lines);
    return regions;
}

// Lines found at a reduced size are text too large for the finer look, whose glyphs' broad strokes
// are flat runs: only their corners are ink, and those make no line or only fragments of one. Bold
// headings of 24 to 48 pixels are found at half the size, larger text at a quarter.
constexpr int reduction = 4;
constexpr int middleReduction = 2;
// A middle look at a screenshot takes some tens of thousands of units of work.
constexpr std::int64_t middleBudget = std::int64_t(1) << 22;
// At a reduced size, lines this tall are text as large as a finer look cannot find.
constexpr int shortestReducedLine = 12;

// Whether `line`, found at a reduced size, holds small words found whole by a finer look in rows
// of their own (a chart's axis labels beside its bars): the reduced look saw a texture of labels and
// marks, not one large line.
bool holdsRowsOfLabels(const QRect& line, const std::vector<QRect>& finer) {
    std::vector<QRect> labels;
    for (const QRect& word : finer) {
        if (line.contains(word) && word.height() * 3 <= line.height() && word.width() >= word.height() &&
            word.height() >= 8) {
            labels.push_back(word);
        }
    }
    constexpr size_t fewestLabels = 4;
    if (labels.size() < fewestLabels) {
        return false;
    }
    std::sort(labels.begin(), labels.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    int rows = 1;
    int bottom = labels.front().bottom();
    for (const QRect& label : labels) {
        rows += label.top() > bottom ? 1 : 0;
        bottom = std::max(bottom, label.bottom());
    }
    return rows >= 2;
}

// Takes in the lines found at a reduced size: each replaces the shorter fragments of it found by a
// finer look, stands beside none, or widens a line found as tall; lines on a picture are left to
// the picture's reading.
void takeLargeLines(std::vector<QRect>& lines, const std::vector<QRect>& large,
                    const std::vector<PictureArea>& pictures) {
    for (const QRect& line : large) {
        const auto onPicture = std::any_of(pictures.begin(), pictures.end(), [&](const PictureArea& picture) {
            const QRect shared = picture.area.intersected(line);
            return qint64(shared.width()) * shared.height() * 2 >= qint64(line.width()) * line.height();
        });
        const bool foundAlready = std::any_of(lines.begin(), lines.end(), [&](const QRect& finer) {
            return finer.intersects(line) && finer.height() * 5 >= line.height() * 4;
        });
        // Small text found whole within it: the reduced look saw a texture of such lines (a page, a
        // panel of text), not one large line, whose finer look finds only corners of strokes.
        const bool holdsSmallText = std::any_of(lines.begin(), lines.end(), [&](const QRect& finer) {
            return line.contains(finer) && finer.height() * 2 <= line.height() &&
                   finer.width() >= finer.height() * 4;
        });
        if (onPicture || holdsSmallText || holdsRowsOfLabels(line, lines)) {
            continue;
        }
        QRect whole = line;
        for (const QRect& finer : lines) {
            whole = finer.intersects(line) ? whole.united(finer) : whole;
        }
        // Found as tall, the line may still have lost glyphs made of straight strokes alone (the F
        // of a headline), which the reduced look sees: they join it, unless the two disagree on the
        // line's rows.
        if (foundAlready && whole.height() * 4 > line.height() * 5) {
            continue;
        }
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const QRect& finer) { return finer.intersects(line); }),
                    lines.end());
        lines.push_back(foundAlready ? whole : line);
    }
}

// The lines found in `grey` reduced by `factor`, at the picture's size, that are text as large as a
// finer look cannot find and no larger than the tallest text.
std::vector<QRect> largeLines(const std::vector<QRect>& reducedLines, int factor, const QRect& picture) {
    std::vector<QRect> large;
    for (const QRect& line : reducedLines) {
        // Taller than the tallest text even at this size: a texture of small text (a page shown
        // whole) or a picture, which the finer look reads line by line or as a picture.
        if (line.height() >= shortestReducedLine && line.height() * factor <= tallestGlyph * 3 / 2) {
            large.push_back(QRect(line.topLeft() * factor, line.size() * factor).intersected(picture));
        }
    }
    return large;
}

// Whether the pixels of `gap` are all of one panel, as between two menu items; the gap between
// fragments of a heading holds the glyphs the finer look lost.
bool isEmptyGap(const QImage& grey, const QRect& gap) {
    std::array<int, 256> counts{};
    for (int y = gap.top(); y <= gap.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = gap.left(); x <= gap.right(); ++x) {
            ++counts[row[x]];
        }
    }
    const int pixels = gap.width() * gap.height();
    int median = 0;
    for (int below = 0; below + counts[size_t(median)] <= pixels / 2; ++median) {
        below += counts[size_t(median)];
    }
    int apart = 0;
    for (int level = 0; level < 256; ++level) {
        apart += std::abs(level - median) > 2 * flatRange ? counts[size_t(level)] : 0;
    }
    return apart * 50 <= pixels;
}

// Whether `line`, found at a reduced size, takes in lines that the finer look found whole (nearly as
// tall as it: the reduced look's line may take in a bar's edge) with an empty gap wider than a word's
// between them (menu items, which the reduced look sees closer together).
bool joinsSeparateLines(const QImage& grey, const QRect& line, const std::vector<QRect>& finer) {
    std::vector<QRect> whole;
    for (const QRect& part : finer) {
        if (part.intersects(line) && part.height() * 3 >= line.height() * 2) {
            whole.push_back(part);
        }
    }
    std::sort(whole.begin(), whole.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    for (size_t i = 1; i < whole.size(); ++i) {
        const QRect& left = whole[i - 1];
        const QRect& right = whole[i];
        const int top = std::max(left.top(), right.top());
        const int bottom = std::min(left.bottom(), right.bottom());
        if (horizontalGap(left, right) > wordGap(std::max(left.height(), right.height())) && top <= bottom &&
            isEmptyGap(grey, QRect(QPoint(left.right() + 1, top), QPoint(right.left() - 1, bottom)))) {
            return true;
        }
    }
    return false;
}

QImage reducedBy(const QImage& grey, int factor) {
    return resampledGrey(grey, grey.size() / factor, ResamplingFilter::box);
}

} // namespace

TextRegions findTextRegions(const QImage& grey, std::int64_t budget, int scale) {
    const bool reduces = grey.width() >= reduction * 16 && grey.height() >= reduction * 16;
    TextRegions coarse;
    std::vector<QRect> coarseSigns;
    if (reduces) {
        // The reduced look comes first: a picture that is mostly photo is given up on before the
        // finer looks spend their passes on every pixel.
        coarse = regionsAtSize(reducedBy(grey, reduction), budget, true, backgroundRun, &coarseSigns);
        qint64 pictured = 0;
        for (const PictureArea& picture : coarse.pictures) {
            pictured += qint64(picture.area.width()) * picture.area.height() * reduction * reduction;
        }
        if (coarse.gaveUp || pictured > mostPicturePixels) {
            return {{}, {}, coarse.work, true};
        }
    }
    // The middle look runs beside the finer one, on the budget the finer one leaves it: given as
    // much as the finer one could leave, it is judged by that once both are done.
    TextRegions regions;
    TextRegions middle;
    std::vector<QRect> iconSigns;
    std::vector<QRect> middleSigns;
    const auto finerLook = [&] {
        regions =
            regionsAtSize(grey, budget - coarse.work, true, backgroundRun * std::max(1, scale), &iconSigns);
    };
    const auto middleLook = [&] {
        if (reduces) {
            middle =
                regionsAtSize(reducedBy(grey, middleReduction), std::min(budget - coarse.work, middleBudget),
                              false, backgroundRun, &middleSigns);
        }
    };
    if (looksInParallel(grey)) {
        tbb::parallel_invoke(finerLook, middleLook);
    } else {
        finerLook();
        middleLook();
    }
    regions.work += coarse.work;
    if (regions.gaveUp) {
        return {{}, {}, regions.work, true};
    }
    if (reduces) {
        // Headings are few: a middle look that finds more marks than a screenshot holds is left
        // out, not the picture.
        const std::int64_t middleLimit = std::min(budget - regions.work, middleBudget);
        const bool middleGaveUp = middle.gaveUp || (middleLimit < middleBudget && middle.work > middleLimit);
        for (const QRect& sign : middleSigns) {
            iconSigns.push_back(QRect(sign.topLeft() * middleReduction, sign.size() * middleReduction));
        }
        regions.work += middle.work;
        if (!middleGaveUp) {
            // Headings first: a larger line found at a quarter takes in what they found of it.
            std::vector<QRect> headings = largeLines(middle.lines, middleReduction, grey.rect());
            headings.erase(std::remove_if(headings.begin(), headings.end(),
                                          [&](const QRect& heading) {
                                              return joinsSeparateLines(grey, heading, regions.lines);
                                          }),
                           headings.end());
            takeLargeLines(regions.lines, headings, regions.pictures);
        }
    }
    takeLargeLines(regions.lines, largeLines(coarse.lines, reduction, grey.rect()), regions.pictures);
    for (const QRect& sign : coarseSigns) {
        iconSigns.push_back(QRect(sign.topLeft() * reduction, sign.size() * reduction));
    }
    // Icons' signs as large as headings, and their parts, are no lines at any size.
    regions.lines.erase(std::remove_if(regions.lines.begin(), regions.lines.end(),
                                       [&](const QRect& line) {
                                           return std::any_of(
                                               iconSigns.begin(), iconSigns.end(),
                                               [&](const QRect& sign) { return isOfIcon(line, sign); });
                                       }),
                        regions.lines.end());
    // Parts of a large line's glyphs the finer look took for pictures are read with the line.
    regions.pictures.erase(
        std::remove_if(
            regions.pictures.begin(), regions.pictures.end(),
            [&](const PictureArea& picture) {
                return std::any_of(regions.lines.begin(), regions.lines.end(), [&](const QRect& line) {
                    const int margin = std::max(2, line.height() / 4);
                    return line.adjusted(-margin, -margin, margin, margin).contains(picture.area);
                });
            }),
        regions.pictures.end());
    return regions;
}
