#pragma once

#include "Document/Element/CanvasElement.h"

#include <QImage>
#include <QList>

// The picture of the image element at `index` as a reader of the canvas can see it: what the
// element shows (its crop), with every shown redaction above it filled in black. Text read off it
// never holds what a redaction covers, however little of a recognised line the redaction spans.
QImage readablePicture(const QList<CanvasElement>& elements, qsizetype index);
