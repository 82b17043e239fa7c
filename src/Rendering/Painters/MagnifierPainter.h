#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"

#include <QList>
#include <QPainter>

// A magnifier element (lens, rim, source outline, connector, shadow) in canvas points. `host` is
// the element the magnifier is anchored to (null: none, and only the lens outline is drawn).
// `elements` is the whole list: redactions lying over the source area are enlarged into the lens
// too, so a lens never shows what a redaction hides.
void paintMagnifier(QPainter& painter, const CanvasElement& magnifier, const CanvasElement* host,
                    const QList<CanvasElement>& elements, const CanvasSettings& settings, bool showShadow);
