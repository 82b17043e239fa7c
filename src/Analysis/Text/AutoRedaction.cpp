/*
 * Scans each recognized line by itself and returns one rectangle per match, using the whole line's
 * box when the match has none.
 */
#include "Analysis/Text/AutoRedaction.h"

#include "Analysis/Text/SensitiveText.h"

QList<QRectF> sensitiveTextRects(const QList<RecognizedText>& lines) {
    QList<QRectF> rects;
    for (const RecognizedText& line : lines) {
        for (const SensitiveMatch& match : scanSensitiveText(line.string)) {
            rects.append(line.boxForRange(match.start, match.length).value_or(line.box));
        }
    }
    return rects;
}
