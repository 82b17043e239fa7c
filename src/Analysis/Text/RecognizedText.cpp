/*
 * Joins character boxes into the box of a text range, and puts lines into reading order for plain
 * text. The ordering rests on a pairwise comparison of boxes, which the sort applies to neighbours
 * only.
 */
#include "Analysis/Text/RecognizedText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

std::optional<QRectF> RecognizedText::boxForRange(qsizetype start, qsizetype length) const {
    // This also turns away every range when the line has no character boxes at all.
    if (start < 0 || length <= 0 || start + length > characterBoxes.size()) {
        return std::nullopt;
    }
    QRectF united;
    for (qsizetype i = start; i < start + length; ++i) {
        const QRectF& box = characterBoxes.at(i);
        if (!box.isEmpty()) {
            united = united.isEmpty() ? box : united.united(box);
        }
    }
    if (united.isEmpty()) {
        return std::nullopt;
    }
    return united;
}

bool isBeforeInReadingOrder(const RecognizedText& a, const RecognizedText& b) {
    // With heights of 0.04 and 0.06 the threshold is 0.03: centres at 0.50 and 0.52 share a row.
    const double threshold = 0.5 * std::max(a.box.height(), b.box.height());
    if (std::abs(a.box.center().y() - b.box.center().y()) <= threshold) {
        return a.box.left() < b.box.left();
    }
    return a.box.center().y() < b.box.center().y();
}

QList<RecognizedText> inReadingOrder(QList<RecognizedText> lines) {
    for (qsizetype i = 1; i < lines.size(); ++i) {
        qsizetype j = i;
        // Lines that compare equal are not swapped and keep their given order.
        while (j > 0 && isBeforeInReadingOrder(lines.at(j), lines.at(j - 1))) {
            lines.swapItemsAt(j, j - 1);
            --j;
        }
    }
    return lines;
}

QString recognizedPlainText(const QList<RecognizedText>& lines) {
    QStringList texts;
    for (const RecognizedText& line : inReadingOrder(lines)) {
        texts.append(line.string);
    }
    return texts.join(QLatin1Char('\n'));
}
