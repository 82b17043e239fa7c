#pragma once

#include "Document/Element/StyleVocabulary.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

// Device and browser frames drawn inside an image element's own rectangle: the chrome measures
// follow the element's width.

QString framePresetTitle(FramePreset preset);
QString framePresetSymbolName(FramePreset preset);
// The chrome scale for an outer width: width / 720, held to 0.45...2.2.
double frameScale(double outerWidth);
// Chrome thickness (left, top, right, bottom) at that width.
QMarginsF frameInsets(FramePreset preset, double outerWidth);
// The outer size whose content area has exactly the given size.
QSizeF frameSize(FramePreset preset, QSizeF content);
// The picture's rectangle inside an element of that outer size, never less than 1 × 1.
QRectF framedContentRect(FramePreset preset, QSizeF outer);
