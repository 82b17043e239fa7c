/*
 * Sizes a caption box from font metrics plus insets, rounded up to whole units so the text is
 * never cut by a fraction.
 */
#include "Document/CaptionMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

QSizeF captionBoxSize(const QString& text, double fontSize, TextFontStyle style, const TextTraits& traits) {
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    font.setBold(traits.bold);
    font.setItalic(traits.italic);
    const QFontMetricsF metrics(font);
    // Empty text is measured as a sample, so the box still gets a usable size.
    const QString measured = text.isEmpty() ? QStringLiteral("Ag") : text;
    const double horizontal = textHorizontalInset(traits.padding, fontSize, style);
    const double vertical = textVerticalInset(traits.padding, fontSize, style);
    // The floor applies to short text: size 10 gives 18 + 20 = 38, size 20 gives 24 + 20 = 44.
    const double width =
        std::max(metrics.horizontalAdvance(measured) + 2 * horizontal, std::max(18.0, 1.2 * fontSize) + 20);
    return QSizeF(std::ceil(width), std::ceil(metrics.height() + 2 * vertical));
}
