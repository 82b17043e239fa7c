#include "Analysis/Text/GlyphGaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

double median(std::vector<double> values) {
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

bool isGlyph(const ReadGlyphs& line, qsizetype i) {
    return line.text.at(i) != QLatin1Char(' ') && !line.boxes.at(i).isEmpty();
}

struct LineMetrics {
    double capitals = 0; // the height of capitals and digits, in pixels
    double baseline = 0; // the bottom of letters without descenders
};

std::optional<LineMetrics> metricsOf(const ReadGlyphs& line) {
    std::vector<double> capitals, bottoms;
    for (qsizetype i = 0; i < line.text.size(); ++i) {
        const QChar c = line.text.at(i);
        if (!isGlyph(line, i) || !c.isLetterOrNumber()) {
            continue;
        }
        bottoms.push_back(line.boxes.at(i).bottom());
        if (c.isUpper() || c.isDigit()) {
            capitals.push_back(line.boxes.at(i).height());
        }
    }
    if (capitals.size() < 2 || bottoms.size() < 4) {
        return std::nullopt;
    }
    return LineMetrics{median(capitals), median(bottoms)};
}

// The engine now and then gives a character a box that is no glyph's (a sliver, or one spanning
// several glyphs): such a box tells nothing of where the glyph stands.
bool hasGlyphBox(const ReadGlyphs& line, qsizetype i, double capitals) {
    const QRectF& box = line.boxes.at(i);
    return isGlyph(line, i) && box.width() >= 1 && box.width() <= 1.5 * capitals &&
           box.height() <= 2 * capitals;
}

// The advance every glyph of the line has when they all have the same (a monospace face): the
// centres of neighbouring glyphs lie a whole number of such advances apart. None otherwise. Capitals
// and digits alone come close to a grid in any face: the line must hold both a narrow glyph and a
// wide one.
std::optional<double> equalAdvance(const ReadGlyphs& line, const std::vector<qsizetype>& glyphs) {
    std::vector<double> steps;
    for (size_t k = 1; k < glyphs.size(); ++k) {
        if (glyphs[k] == glyphs[k - 1] + 1) {
            steps.push_back(line.boxes.at(glyphs[k]).center().x() -
                            line.boxes.at(glyphs[k - 1]).center().x());
        }
    }
    const auto holds = [&](QStringView glyphsOfKind) {
        return std::any_of(glyphs.begin(), glyphs.end(),
                           [&](qsizetype i) { return glyphsOfKind.contains(line.text.at(i)); });
    };
    if (steps.size() < 8 || !holds(u"ijlrtI1.,:;!|") || !holds(u"mwMW@%")) {
        return std::nullopt;
    }
    const double advance = median(steps);
    if (advance <= 2) {
        return std::nullopt;
    }
    size_t onGrid = 0;
    for (size_t k = 1; k < glyphs.size(); ++k) {
        const double cells =
            (line.boxes.at(glyphs[k]).center().x() - line.boxes.at(glyphs[k - 1]).center().x()) / advance;
        const bool fits = std::abs(cells - std::round(cells)) <= 0.2;
        onGrid += fits && std::round(cells) >= 1 ? 1 : 0;
    }
    return onGrid * 10 >= (glyphs.size() - 1) * 9 ? std::optional(advance) : std::nullopt;
}

void removeAt(ReadGlyphs& line, qsizetype from, qsizetype count) {
    line.text.remove(from, count);
    line.boxes.remove(from, count);
    line.confidence.remove(from, count);
}

// Which columns of the line hold ink (darker than halfway from its background to its darkest
// pixel) in the rows of its letters above their feet, and which in the rows just under the
// baseline. An underline, and the engine's boxes of underlined letters that take it in, stay out of
// the letters' rows so.
struct InkColumns {
    int left = 0; // the first column, in the boxes' space
    std::vector<bool> body, under;
    int strokeRows = 0; // the most rows an underscore's stroke is thick

    bool inBody(double x) const {
        const int i = int(std::floor(x)) - left;
        return i >= 0 && i < int(body.size()) && body[size_t(i)];
    }
};

std::optional<InkColumns> inkColumnsOf(const QImage& darkOnLight, QPoint origin, const LineMetrics& metrics) {
    std::array<qint64, 256> counts{};
    for (int y = 0; y < darkOnLight.height(); ++y) {
        const uchar* row = darkOnLight.constScanLine(y);
        for (int x = 0; x < darkOnLight.width(); ++x) {
            ++counts[row[x]];
        }
    }
    const qint64 pixels = qint64(darkOnLight.width()) * darkOnLight.height();
    if (pixels == 0) {
        return std::nullopt;
    }
    int darkest = 0;
    while (counts[size_t(darkest)] == 0) {
        ++darkest;
    }
    // The grey that more than half of the pixels are no lighter than: the line's background.
    int background = darkest;
    for (qint64 below = counts[size_t(background)]; below <= pixels / 2;) {
        below += counts[size_t(++background)];
    }
    if (background - darkest < 48) {
        return std::nullopt;
    }
    const double threshold = (background + darkest) / 2.0;
    InkColumns ink;
    ink.left = origin.x();
    ink.body.assign(size_t(darkOnLight.width()), false);
    ink.under.assign(size_t(darkOnLight.width()), false);
    ink.strokeRows = int(std::max(2.0, metrics.capitals / 4));
    const int baselineRow =
        int(std::lround(metrics.baseline)) - origin.y(); // the first row under the letters
    const int bodyTop = std::max(0, baselineRow - int(std::lround(metrics.capitals)));
    const int underBottom =
        std::min(darkOnLight.height(), baselineRow + 1 + int(std::lround(metrics.capitals / 2)));
    const int feetTop = baselineRow - int(std::lround(metrics.capitals / 4));
    for (int y = bodyTop; y < underBottom; ++y) {
        const uchar* row = darkOnLight.constScanLine(y);
        // The row right under the letters takes their soft edges: it is neither.
        if (y >= feetTop && y <= baselineRow) {
            continue;
        }
        std::vector<bool>& band = y < baselineRow ? ink.body : ink.under;
        for (int x = 0; x < darkOnLight.width(); ++x) {
            if (row[x] < threshold) {
                band[size_t(x)] = true;
            }
        }
    }
    return ink;
}

// The strokes of underscores: runs of columns with ink just under the baseline and none above it,
// at least a third of a capital long, that end where the letters beside them begin (an underline
// goes on under them).
std::vector<QRectF> underscoreStrokes(const InkColumns& ink, const LineMetrics& metrics) {
    std::vector<QRectF> strokes;
    const int least = int(std::ceil(metrics.capitals / 3));
    size_t x = 0;
    while (x < ink.under.size()) {
        if (!ink.under[x] || ink.body[x]) {
            ++x;
            continue;
        }
        const size_t start = x;
        while (x < ink.under.size() && ink.under[x] && !ink.body[x]) {
            ++x;
        }
        size_t runStart = start, runEnd = x;
        while (runStart > 0 && ink.under[runStart - 1]) {
            --runStart;
        }
        while (runEnd < ink.under.size() && ink.under[runEnd]) {
            ++runEnd;
        }
        if (int(x - start) >= least && double(runEnd - runStart - (x - start)) <= metrics.capitals / 2) {
            strokes.emplace_back(ink.left + double(start), metrics.baseline + 1, double(x - start),
                                 double(ink.strokeRows));
        }
    }
    return strokes;
}

// The widest run of columns without ink in the letters' rows from `from` to `to`.
double widestRoom(const InkColumns& ink, double from, double to) {
    double widest = 0, run = 0;
    for (double x = std::floor(from); x < to; ++x) {
        run = ink.inBody(x) ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    return widest;
}

} // namespace

void mendGlyphGaps(ReadGlyphs& line, const QImage& darkOnLight, QPoint origin) {
    const std::optional<LineMetrics> metrics = metricsOf(line);
    if (!metrics) {
        return;
    }
    const std::optional<InkColumns> ink = inkColumnsOf(darkOnLight, origin, *metrics);
    if (!ink) {
        return;
    }
    const auto glyphsOf = [&] {
        std::vector<qsizetype> glyphs;
        for (qsizetype i = 0; i < line.text.size(); ++i) {
            if (hasGlyphBox(line, i, metrics->capitals)) {
                glyphs.push_back(i);
            }
        }
        return glyphs;
    };
    const std::optional<double> advance = equalAdvance(line, glyphsOf());

    // A character read for a glyph beside another in one cell of the grid, its box taller than any
    // letter of the line reaches: a smear of the two glyphs, not a glyph. The engine's boxes of
    // doubled letters (XX, YY) share a cell too, but each is a letter's height.
    for (qsizetype i = 0; advance && i + 1 < line.text.size(); ++i) {
        if (!hasGlyphBox(line, i, metrics->capitals) || !hasGlyphBox(line, i + 1, metrics->capitals) ||
            line.boxes.at(i + 1).center().x() - line.boxes.at(i).center().x() >= *advance / 2) {
            continue;
        }
        const qsizetype lessSure = line.confidence.at(i) < line.confidence.at(i + 1) ? i : i + 1;
        if (line.boxes.at(lessSure).height() > 1.5 * metrics->capitals) {
            removeAt(line, lessSure, 1);
            --i;
        }
    }

    // An underscore read as a space, or left out, between the glyphs either side of its stroke.
    // Characters between them whose boxes are no glyph's stay; of them, the one space becomes the
    // underscore.
    const std::vector<QRectF> strokes = underscoreStrokes(*ink, *metrics);
    for (const QRectF& stroke : strokes) {
        const std::vector<qsizetype> glyphs = glyphsOf();
        const auto after = std::find_if(glyphs.begin(), glyphs.end(), [&](qsizetype i) {
            return line.boxes.at(i).center().x() > stroke.center().x();
        });
        if (after == glyphs.begin() || after == glyphs.end()) {
            continue;
        }
        const qsizetype from = *std::prev(after) + 1, to = *after;
        const QStringView between = QStringView(line.text).mid(from - 1, to - from + 2);
        if (between.contains(QLatin1Char('_'))) {
            continue; // read already
        }
        if (from == to) {
            line.text.insert(from, QLatin1Char('_'));
            line.boxes.insert(from, stroke);
            line.confidence.insert(from, 0);
        } else if (between.count(QLatin1Char(' ')) == 1) {
            const qsizetype space = line.text.indexOf(QLatin1Char(' '), from);
            line.text[space] = QLatin1Char('_');
            line.boxes[space] = stroke;
        }
    }

    // A space stands for an empty cell of the grid: one between glyphs closer than that, or with
    // less room between them, is none (the engine's box of a glyph may lie over two cells).
    // Elsewhere the room between letters and a narrow space differ by a pixel at small sizes, and
    // only a space beside an underscore is judged, one narrower than a quarter of a capital being
    // none. Beside an underscore the room starts at its stroke's end (it has no ink in the letters'
    // rows, and the engine's box for it may be no glyph's), half a cell from its middle.
    const auto strokeOf = [&](qsizetype i) -> std::optional<QRectF> {
        if (line.text.at(i) != QLatin1Char('_') || line.boxes.at(i).isEmpty()) {
            return std::nullopt;
        }
        const double x = line.boxes.at(i).center().x();
        const auto found = std::find_if(strokes.begin(), strokes.end(), [&](const QRectF& stroke) {
            return stroke.left() <= x + metrics->capitals / 2 && x - metrics->capitals / 2 <= stroke.right();
        });
        return found == strokes.end() ? std::nullopt : std::optional(*found);
    };
    for (qsizetype end = line.text.size() - 1; end > 0; --end) {
        if (line.text.at(end) != QLatin1Char(' ')) {
            continue;
        }
        qsizetype start = end;
        while (start > 0 && line.text.at(start - 1) == QLatin1Char(' ')) {
            --start;
        }
        const qsizetype before = start - 1, after = end + 1;
        if (before < 0 || after >= line.text.size()) {
            end = start;
            continue;
        }
        const std::optional<QRectF> strokeBefore = strokeOf(before), strokeAfter = strokeOf(after);
        std::optional<double> from, to;
        if (strokeBefore) {
            from = strokeBefore->right();
        } else if (hasGlyphBox(line, before, metrics->capitals)) {
            from = line.boxes.at(before).center().x();
        }
        if (strokeAfter) {
            to = strokeAfter->left();
        } else if (strokeBefore) {
            // The first glyph after it whose box is a glyph's.
            for (qsizetype i = after; i < line.text.size() && !to; ++i) {
                to = hasGlyphBox(line, i, metrics->capitals) ? std::optional(line.boxes.at(i).center().x())
                                                             : std::nullopt;
            }
        } else if (hasGlyphBox(line, after, metrics->capitals)) {
            to = line.boxes.at(after).center().x();
        }
        const double strokeCells = (strokeBefore ? 0.5 : 0) + (strokeAfter ? 0.5 : 0);
        if (from && to &&
            (advance
                 ? std::round((*to - *from) / *advance + strokeCells) < 2 ||
                       widestRoom(*ink, *from, *to) < *advance * 0.9
                 : (strokeBefore || strokeAfter) && widestRoom(*ink, *from, *to) < metrics->capitals / 4)) {
            removeAt(line, start, end - start + 1);
        }
        end = start;
    }
}
