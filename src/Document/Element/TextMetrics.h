#pragma once

#include "Document/Element/TextTraits.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <optional>

// Fonts and box sizes of text notes. Fonts are sized for a 96-dpi paint device such as a QImage, so
// that one device pixel is one canvas point; `textMeasuringDevice` is such a device.

// The font of a style at `size` canvas points; only bold and italic of the traits matter.
QFont textFont(TextFontStyle style, double size, const TextTraits& traits);

// The box a note needs: its lines plus the insets on every side, at least max(18, 1.2 × font size)
// + 20 wide; with a wrap width the lines wrap inside it and the box is at least that wide.
QSizeF textBoxSize(const QString& text, double fontSize, TextFontStyle style, const TextTraits& traits,
                   std::optional<double> wrapWidth);

// The ink that reads well on a note of the given colour: near-black on light colours, else white.
QColor noteInkColor(const QColor& fill);
