/*
 * Checks the fonts chosen for each text style, the size of the box around a text and the ink
 * colour on a note. The box tests avoid fixed heights, which depend on the font: they measure a
 * one-line box, take off textVerticalInset() at top and bottom to get a line height, and compare
 * other boxes with that. Widths are exact where a minimum or a wrap width decides them.
 */
#include "Document/Element/DocumentFonts.h"
#include "Document/Element/TextMetrics.h"

#include <QFontInfo>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const TextTraits plain{false, false, TextAlignmentOption::leading, 0};
const TextTraits bold{true, false, TextAlignmentOption::leading, 0};

TEST(TextMetrics, StylesUseTheRegisteredFaces) {
    const struct {
        TextFontStyle style;
        TextTraits traits;
        QString family;
        int weight;
    } cases[] = {
        {TextFontStyle::sticker, bold, QStringLiteral("Inter"), QFont::Black},
        {TextFontStyle::sticker, plain, QStringLiteral("Inter"), QFont::ExtraBold},
        {TextFontStyle::rounded, plain, QStringLiteral("Quicksand"), QFont::Normal},
        {TextFontStyle::rounded, bold, QStringLiteral("Quicksand"), QFont::Bold},
        {TextFontStyle::handwriting, plain, QStringLiteral("Comic Neue"), QFont::Bold},
        {TextFontStyle::monospace, bold, QStringLiteral("JetBrains Mono"), QFont::Bold},
    };
    for (const auto& c : cases) {
        const QFont font = textFont(c.style, 30, c.traits);
        // QFont repeats the family that was asked for, while QFontInfo reports the one Qt really
        // found. A face that was not registered therefore shows up in the family check below.
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), c.family) << rawValue(c.style).toStdString();
        EXPECT_EQ(font.weight(), c.weight) << rawValue(c.style).toStdString();
    }
    // Handwriting has one weight: plain text is bold already, so the bold trait must change
    // nothing.
    EXPECT_EQ(textFont(TextFontStyle::handwriting, 30, bold),
              textFont(TextFontStyle::handwriting, 30, plain));
    // The point size follows the style's own scale: 30 * 1.12 * 0.75 = 25.2 for handwriting and 30
    // * 0.94 * 0.75 = 21.15 for monospace.
    EXPECT_NEAR(textFont(TextFontStyle::handwriting, 30, plain).pointSizeF(), 30 * 1.12 * 0.75, 1e-9);
    EXPECT_NEAR(textFont(TextFontStyle::monospace, 30, plain).pointSizeF(), 30 * 0.94 * 0.75, 1e-9);
    TextTraits italic = plain;
    italic.italic = true;
    EXPECT_TRUE(textFont(TextFontStyle::sticker, 30, italic).italic());
    EXPECT_FALSE(textFont(TextFontStyle::rounded, 30, italic).italic()) << "the rounded face has no italic";
}

TEST(TextMetrics, BoxesGrowWithTheirLinesAndKeepTheirMinimums) {
    const QSizeF empty = textBoxSize(QString(), 30, TextFontStyle::rounded, plain, std::nullopt);
    const QSizeF one = textBoxSize(QStringLiteral("Hello"), 30, TextFontStyle::rounded, plain, std::nullopt);
    const QSizeF two = textBoxSize(QStringLiteral("\n"), 30, TextFontStyle::rounded, plain, std::nullopt);
    // An empty text still gets a width that grows with the font size: 56 at size 30, 38 at 15 and
    // 44 at 20, which is 20 plus 1.2 times the size.
    EXPECT_EQ(empty.width(), 20 + 36);
    EXPECT_EQ(empty.height(), one.height());
    const double v = textVerticalInset(0, 30, TextFontStyle::rounded);
    const double lineHeight = one.height() - 2 * v;
    EXPECT_GT(lineHeight, 30);
    EXPECT_LT(lineHeight, 50);
    // A lone line break counts as two lines, although neither holds a character.
    EXPECT_NEAR(two.height() - 2 * v, 2 * lineHeight, 1.0);
    EXPECT_EQ(textBoxSize(QString(), 15, TextFontStyle::rounded, plain, std::nullopt).width(), 38);
    EXPECT_EQ(textBoxSize(QString(), 20, TextFontStyle::rounded, plain, std::nullopt).width(), 44);

    const QSizeF longer =
        textBoxSize(QStringLiteral("Hello, wide world"), 30, TextFontStyle::rounded, plain, std::nullopt);
    EXPECT_GT(longer.width(), one.width());
    const QSizeF padded =
        textBoxSize(QStringLiteral("Hello"), 30, TextFontStyle::rounded,
                    TextTraits{false, false, TextAlignmentOption::leading, 10}, std::nullopt);
    // A padding of 10 adds 10 on each side of the width, but 12 in all to the height.
    EXPECT_NEAR(padded.width() - one.width(), 20, 1.0);
    EXPECT_NEAR(padded.height() - one.height(), 12, 1.0);
}

TEST(TextMetrics, WrappingKeepsTheBoxAtLeastAsWideAsTheWrapWidth) {
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog again and again");
    const QSizeF unwrapped = textBoxSize(text, 30, TextFontStyle::sticker, bold, std::nullopt);
    const QSizeF wrapped = textBoxSize(text, 30, TextFontStyle::sticker, bold, 300);
    EXPECT_EQ(wrapped.width(), 300);
    // With line height L and inset v, the right side is 2(L + 2v) - 2v = 2L + 2v, the height of a
    // two-line box. The wrapped text must therefore take more than two lines.
    EXPECT_GT(wrapped.height(),
              2 * unwrapped.height() - 2 * textVerticalInset(0, 30, TextFontStyle::sticker));
    // The wrap width is also a minimum: two letters still get the full 500.
    EXPECT_EQ(textBoxSize(QStringLiteral("Hi"), 30, TextFontStyle::sticker, bold, 500).width(), 500);
    // A wrap width smaller than the insets still lays out one glyph per line.
    const QSizeF narrow = textBoxSize(QStringLiteral("abc"), 30, TextFontStyle::rounded, plain, 5);
    // 56 is the minimum width at size 30, which wins over the wrap width of 5.
    EXPECT_GE(narrow.width(), 56);
    const double v = textVerticalInset(0, 30, TextFontStyle::rounded);
    const double lineHeight =
        textBoxSize(QStringLiteral("a"), 30, TextFontStyle::rounded, plain, std::nullopt).height() - 2 * v;
    // Three glyphs should give three lines. Asking for more than 2.5 leaves room for rounding and
    // still fails if two glyphs share a line.
    EXPECT_GT(narrow.height() - 2 * v, 2.5 * lineHeight);
}

TEST(TextMetrics, InkContrastsWithTheNote) {
    // Bright yellow gets dark ink and red gets white. An invalid colour, as QColor() makes, must
    // give white as well.
    EXPECT_EQ(noteInkColor(QColor::fromRgbF(1, 1, 0)), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    EXPECT_EQ(noteInkColor(QColor::fromRgbF(1, 0, 0)), QColor(Qt::white));
    EXPECT_EQ(noteInkColor(QColor()), QColor(Qt::white));
}

} // namespace
