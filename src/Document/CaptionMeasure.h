#pragma once

#include "Document/StyleVocabulary.h"
#include "Document/TextTraits.h"

#include <QSizeF>
#include <QString>

// The box a one-line caption needs: its text measured with the style's weight and slant, the text
// insets on every side, and the least width of a text note.
QSizeF captionBoxSize(const QString& text, double fontSize, TextFontStyle style, const TextTraits& traits);
