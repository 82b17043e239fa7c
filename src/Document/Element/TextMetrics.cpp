/*
 * Measures text notes without drawing them. textBoxSize builds the font through textFont, lays the
 * text out line by line on a shared one-pixel image, and adds the insets from TextTraits to get
 * the box. Text without a wrap width is measured one line at a time, while wrapped text goes
 * through the layout whole. noteInkColor stands apart and picks an ink from the fill alone.
 */
#include "Document/Element/TextMetrics.h"

#include "Document/Element/DocumentFonts.h"

#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// QFont sizes are points; a 96-dpi device draws 96/72 pixels per point.
constexpr double pointsPerCanvasPoint = 72.0 / 96.0;

// Font metrics depend on the resolution of the device, so every layout here is measured against
// this one image. It is created on the first call and then kept.
const QImage& measuringDevice() {
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    return device;
}

// Goes by the style names the font database lists, so a slanted face counts only if its name
// contains "italic" in any letter case.
bool hasItalicFace(const QString& family) {
    for (const QString& style : QFontDatabase::styles(family)) {
        if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Width is that of the widest line and height the sum of all line heights, both unrounded;
// textBoxSize does the rounding.
struct LaidOut {
    double width = 0;
    double height = 0;
};

// Lays the text out in one paragraph, wrapping at `wrapWidth` when one is given.
LaidOut layOut(const QString& text, const QFont& font, std::optional<double> wrapWidth) {
    QString content = text;
    // QTextLayout handles a single paragraph, so a newline becomes a line separator, which breaks
    // the line inside it.
    content.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(content, font, const_cast<QImage*>(&measuringDevice()));
    QTextOption option;
    option.setWrapMode(wrapWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    layout.setTextOption(option);
    LaidOut result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Without a wrap width the line is made so wide that it does not limit the text;
        // naturalTextWidth then reports only what the text takes up.
        line.setLineWidth(wrapWidth.value_or(1e7));
        result.width = std::max(result.width, line.naturalTextWidth());
        result.height += line.height();
    }
    layout.endLayout();
    return result;
}

// Lines split at every newline character; a trailing newline gives a last, empty line.
QStringList splitLines(const QString& text) {
    // Each character splits on its own, so a carriage return followed by a line feed gives an
    // empty line between them.
    static const QRegularExpression newline(
        QStringLiteral("[\\x{000A}-\\x{000D}\\x{0085}\\x{2028}\\x{2029}]"));
    return text.split(newline);
}

} // namespace

// Fonts are registered before a family is looked up. Monospace at 20 canvas points comes to 20 ×
// 0.94 × 0.75 = 14.1 font points.
QFont textFont(TextFontStyle style, double size, const TextTraits& traits) {
    registerDocumentFonts();
    QFont font;
    QString family;
    double factor = 1;
    QFont::Weight weight = QFont::Normal;
    switch (style) {
    case TextFontStyle::sticker:
        family = stickerFontFamily();
        weight = traits.bold ? QFont::Black : QFont::ExtraBold;
        break;
    case TextFontStyle::rounded:
        family = roundedFontFamily();
        weight = traits.bold ? QFont::Bold : QFont::Normal;
        break;
    case TextFontStyle::handwriting:
        family = handwritingFontFamily();
        weight = QFont::Bold; // the handwriting face has one weight
        factor = 1.12;
        break;
    case TextFontStyle::monospace:
        family = monospaceFontFamily();
        weight = traits.bold ? QFont::Bold : QFont::Normal;
        factor = 0.94;
        break;
    }
    font.setFamilies({family, emojiFontFamily()});
    font.setWeight(weight);
    // QFont rejects a point size of zero or less, so the size is held just above it.
    font.setPointSizeF(std::max(0.01, size * factor * pointsPerCanvasPoint));
    // A family without an italic face stays upright rather than being slanted artificially.
    if (traits.italic && hasItalicFace(family)) {
        font.setItalic(true);
    }
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QSizeF textBoxSize(const QString& text, double fontSize, TextFontStyle style, const TextTraits& traits,
                   std::optional<double> wrapWidth) {
    const double h = textHorizontalInset(traits.padding, fontSize, style);
    const double v = textVerticalInset(traits.padding, fontSize, style);
    const QFont font = textFont(style, fontSize, traits);
    // A space stands in for empty text, so an empty note is still one line high.
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    const double lineHeight = layOut(QStringLiteral("Ag"), font, std::nullopt).height;
    // At font size 10 the minimum is 20 + 18 = 38; at 40 it is 20 + 48 = 68.
    const double minimumWidth = 20 + std::max(18.0, 1.2 * fontSize);
    double width = 0;
    double textHeight = 0;
    if (!wrapWidth) {
        const QStringList lines = splitLines(measured);
        double widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest,
                              layOut(line.isEmpty() ? QStringLiteral(" ") : line, font, std::nullopt).width);
        }
        width = std::max(2 * h + std::ceil(widest), minimumWidth);
        textHeight = lineHeight * lines.size();
    } else {
        // For a sticker of size 20 without padding, a wrap width of 120 leaves 120 - 2 × 11.7 =
        // 96.6 for the text. The floor of 1 keeps the line width positive when the insets use up
        // the box.
        const double inner = std::max(1.0, *wrapWidth - 2 * (10 + traits.padding + textRim(style, fontSize)));
        const LaidOut laid = layOut(measured, font, inner);
        width = std::max({*wrapWidth, 2 * h + std::ceil(laid.width), minimumWidth});
        textHeight = std::max(laid.height, lineHeight);
    }
    return QSizeF(width, std::ceil(textHeight) + 2 * v);
}

// An invalid fill gets white ink, and opacity plays no part. Pure yellow scores 0.9278 and gets
// near-black, pure red 0.2126 and gets white.
QColor noteInkColor(const QColor& fill) {
    if (!fill.isValid()) {
        return Qt::white;
    }
    const QColor rgb = fill.toRgb();
    const double luminance = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    return luminance > 0.62 ? QColor::fromRgbF(0.12f, 0.12f, 0.12f) : QColor(Qt::white);
}
