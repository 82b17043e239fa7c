#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QPainter>

// A blur element in any redaction mode: blur (the canvas beneath, blurred, inside the element's
// rounded shape), pixelate (the canvas beneath in square blocks of blurRadius points) or block (a
// filled rounded rectangle). `elements` and `settings` are the document's own, unscaled; `index` is
// the element's place in `elements` (everything before it lies beneath it); `zoom` is the factor
// from document points to the painter's points. Nothing is drawn for a hidden element or an index
// outside the list.
void paintRedaction(QPainter& painter, const CanvasElement& item, const QList<CanvasElement>& elements,
                    int index, const CanvasSettings& settings, double zoom);
