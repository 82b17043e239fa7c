#pragma once

#include "Analysis/Text/RecognizedText.h"

#include <QList>
#include <QRectF>

// The unit rectangles to black out: for each line in the order given, for each sensitive match in
// it, the box of the match, or the whole line's box where the engine gave none for the match.
QList<QRectF> sensitiveTextRects(const QList<RecognizedText>& lines);
