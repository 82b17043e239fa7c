/*
 * Drops the words of recognized lines that lie under covering polygons and keeps the rest in their
 * order. Each line is cut at white space, each word's box is tested against the covers, and the
 * words left are joined into a new line. A line with no word left is omitted.
 */
#include "Analysis/Text/UncoveredText.h"

#include <algorithm>

namespace {

bool meetsAny(const QRectF& box, const QList<QPolygonF>& covers) {
    const QPolygonF word(box);
    return std::any_of(covers.cbegin(), covers.cend(),
                       [&](const QPolygonF& cover) { return cover.intersects(word); });
}

} // namespace

QList<RecognizedText> uncoveredText(const QList<RecognizedText>& lines, const QList<QPolygonF>& covers) {
    if (covers.isEmpty()) {
        return lines;
    }
    QList<RecognizedText> kept;
    for (const RecognizedText& line : lines) {
        RecognizedText shown;
        shown.box = line.box;
        // Boxes pair with characters by index, so they are usable only if the counts match.
        const bool hasGlyphBoxes = line.characterBoxes.size() == line.string.size();
        qsizetype start = 0;
        while (start < line.string.size()) {
            if (line.string.at(start).isSpace()) {
                ++start;
                continue;
            }
            qsizetype end = start;
            while (end < line.string.size() && !line.string.at(end).isSpace()) {
                ++end;
            }
            // A word without a box of its own is judged by the whole line's.
            const QRectF box = line.boxForRange(start, end - start).value_or(line.box);
            if (!meetsAny(box, covers)) {
                // The joining space takes an empty box to keep both lists equally long: "ab  cd
                // ef" without "cd" becomes "ab ef" with five boxes.
                if (!shown.string.isEmpty()) {
                    shown.string.append(QLatin1Char(' '));
                    shown.characterBoxes.append(QRectF());
                }
                shown.string.append(line.string.mid(start, end - start));
                for (qsizetype i = start; i < end; ++i) {
                    shown.characterBoxes.append(hasGlyphBoxes ? line.characterBoxes.at(i) : QRectF());
                }
            }
            start = end;
        }
        if (!shown.string.isEmpty()) {
            if (!hasGlyphBoxes) {
                shown.characterBoxes.clear();
            }
            kept.append(shown);
        }
    }
    return kept;
}
