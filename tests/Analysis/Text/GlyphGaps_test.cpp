#include "Analysis/Text/DrawnText.h"
#include "Analysis/Text/GlyphGaps.h"

#include <gtest/gtest.h>

namespace {

// A line drawn dark on light, and a reading of it with each character's box where the engine would
// give it: `read` is the drawn text with the engine's mistakes: a space where the drawn text has an
// underscore or nothing, or an underscore left out.
ReadGlyphs readingOf(const QString& drawn, const QString& read, const QFont& font, QImage& picture) {
    const QFontMetrics metrics(font);
    const int left = 20, baseline = 40;
    const auto paint = [&](QImage& on, const QString& text, int x) {
        QPainter painter(&on);
        painter.setFont(font);
        painter.setPen(QColor(0x20, 0x21, 0x24));
        painter.drawText(x, baseline, text);
    };
    picture = QImage(metrics.horizontalAdvance(drawn) + 2 * left, 64, QImage::Format_RGB32);
    picture.fill(drawnPaper);
    paint(picture, drawn, left);
    ReadGlyphs line;
    line.text = read;
    qsizetype at = 0; // in `drawn`
    for (const QChar c : read) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('_') && drawn.at(at) == QLatin1Char('_')) {
            ++at; // left out
        }
        if (c == QLatin1Char(' ')) {
            line.boxes.append(QRectF());
            at += drawn.at(at) == QLatin1Char(' ') || drawn.at(at) == QLatin1Char('_') ? 1 : 0;
        } else {
            QImage alone(picture.size(), QImage::Format_RGB32);
            alone.fill(drawnPaper);
            paint(alone, drawn.mid(at, 1), left + metrics.horizontalAdvance(drawn.left(at)));
            line.boxes.append(QRectF(inkBounds(alone, alone.rect(), drawnPaper)));
            ++at;
        }
        line.confidence.append(90);
    }
    picture = picture.convertToFormat(QImage::Format_Grayscale8);
    return line;
}

} // namespace

// What the room between glyphs shows mends the reading: an underscore read as a space is put back, a
// space between glyphs as close as a word's letters goes, and a word space stays, in a proportional
// face and in a monospace one. An underline runs on under the letters beside a space: no underscore.
TEST(GlyphGaps, PutsBackUnderscoresAndDropsSpacesThePixelsDoNotShow) {
    struct Case {
        QString family;
        QString drawn, read, mended;
        bool underlined = false;
    };
    const QString drawn = QStringLiteral("KEY Wi_CD12EF34GH");
    const std::vector<Case> cases{
        {QStringLiteral("DejaVu Sans"), drawn, QStringLiteral("KEY Wi CD12EF34GH"), drawn},
        {QStringLiteral("DejaVu Sans"), drawn, QStringLiteral("KEY Wi_ CD12EF34GH"), drawn},
        {QStringLiteral("DejaVu Serif"), drawn, QStringLiteral("KEY Wi CD12EF34GH"), drawn},
        {QStringLiteral("DejaVu Sans Mono"), drawn, QStringLiteral("KEY Wi CD1 2EF34GH"), drawn},
        {QStringLiteral("DejaVu Sans Mono"), drawn, QStringLiteral("KEY WiCD12EF34GH"), drawn},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("SEE THE DOCS 42"), QStringLiteral("SEE THE DOCS 42"),
         QStringLiteral("SEE THE DOCS 42"), true},
    };
    for (const Case& c : cases) {
        for (const int pixels : {14, 20, 28}) {
            QFont font(c.family);
            font.setPixelSize(pixels);
            font.setUnderline(c.underlined);
            QImage picture;
            ReadGlyphs line = readingOf(c.drawn, c.read, font, picture);
            mendGlyphGaps(line, picture, QPoint(0, 0));
            EXPECT_EQ(line.text, c.mended) << qPrintable(c.family) << " " << pixels << " px";
            EXPECT_EQ(line.boxes.size(), line.text.size());
            EXPECT_EQ(line.confidence.size(), line.text.size());
        }
    }
}
