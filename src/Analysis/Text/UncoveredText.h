#pragma once

#include "Analysis/Text/RecognizedText.h"

#include <QList>
#include <QPolygonF>

// The lines as they can be read with `covers` drawn over the picture: every word whose box meets a
// cover is left out, so that text under a redaction never leaves the program as text. Covers are
// polygons in the lines' unit space. A word the engine gave no box for counts with its line's box;
// a line left without words is dropped. The kept words are joined by single spaces, and each line
// keeps its box, so that the reading order does not change.
QList<RecognizedText> uncoveredText(const QList<RecognizedText>& lines, const QList<QPolygonF>& covers);
