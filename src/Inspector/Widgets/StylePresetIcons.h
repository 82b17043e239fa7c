#pragma once

#include <QColor>
#include <QIcon>

// The small line symbols of the style presets menu, drawn in the given colour at the sizes Qt asks.
enum class StylePresetSymbol { swatchPalette, plus, trash };

QIcon stylePresetIcon(StylePresetSymbol symbol, const QColor& color);
