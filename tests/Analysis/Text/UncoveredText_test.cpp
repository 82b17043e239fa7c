/*
 * Checks which words of recognized text remain when polygons cover parts of the picture. Lines
 * with known geometry go through uncoveredText, and the strings it returns are compared with the
 * words that no cover meets. Where characters have boxes the choice is made word by word; where
 * only the line has one, its text stays or goes as a whole.
 */
#include "Analysis/Text/UncoveredText.h"

#include <gtest/gtest.h>

namespace {

// A line whose characters stand side by side, each 0.01 wide, from x = 0.1 at height 0.5 to 0.54.
RecognizedText monospaced(const QString& text) {
    RecognizedText line;
    line.string = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A space gets a null box rather than none, so that box i still belongs to character i.
        line.characterBoxes.append(text.at(i).isSpace() ? QRectF() : QRectF(0.1 + 0.01 * i, 0.5, 0.01, 0.04));
    }
    line.box = QRectF(0.1, 0.5, 0.01 * text.size(), 0.04);
    return line;
}

// The unit-space cover of characters [first, last] of a monospaced line, with a margin as wide as
// the blocks auto-redact draws leave (under a third of a space).
QPolygonF overCharacters(int first, int last) {
    // For first = last = 4 this spans x 0.137 to 0.153: the margin reaches into the neighbouring
    // characters but never across a space.
    return QPolygonF(QRectF(0.1 + 0.01 * first - 0.003, 0.49, 0.01 * (last - first + 1) + 0.006, 0.06));
}

QStringList texts(const QList<RecognizedText>& lines) {
    QStringList result;
    for (const RecognizedText& line : lines) {
        result.append(line.string);
    }
    return result;
}

} // namespace

TEST(UncoveredText, EveryWordThatACoverMeetsIsLeftOutAndTheRestKept) {
    const QString sentence = QStringLiteral("Please send every billing question to ann@ex.io");
    const int address = int(sentence.indexOf(QStringLiteral("ann@")));
    // A diamond over the "r" and "y" of "every" only.
    const QPolygonF turned(
        {QPointF(0.265, 0.47), QPointF(0.278, 0.52), QPointF(0.265, 0.57), QPointF(0.252, 0.52)});
    struct Case {
        const char* what;
        QList<QPolygonF> covers;
        QStringList expected;
    };
    // The address starts at index 38, so its cover begins at x 0.477, inside the space after "to",
    // which ends at 0.47. The diamond ends at 0.278, just short of "billing" at 0.28.
    const Case cases[] = {
        {"no cover", {}, {sentence}},
        {"over the address only",
         {overCharacters(address, int(sentence.size()) - 1)},
         {QStringLiteral("Please send every billing question to")}},
        {"over the inside of a word",
         {overCharacters(4, 4)},
         {QStringLiteral("send every billing question to ann@ex.io")}},
        {"a turned cover over part of a word",
         {turned},
         {QStringLiteral("Please send billing question to ann@ex.io")}},
        {"beside the line", {QPolygonF(QRectF(0.1, 0.6, 0.5, 0.05))}, {sentence}},
        {"over the whole line", {QPolygonF(QRectF(0, 0, 1, 1))}, {}},
    };
    for (const Case& c : cases) {
        const QList<RecognizedText> kept = uncoveredText({monospaced(sentence)}, c.covers);
        EXPECT_EQ(texts(kept), c.expected) << c.what;
        for (const RecognizedText& line : kept) {
            // Character boxes must shrink together with the string, while the line's box stays
            // that of the full sentence.
            EXPECT_EQ(line.characterBoxes.size(), line.string.size()) << c.what;
            EXPECT_EQ(line.box, monospaced(sentence).box) << c.what << ": the reading order stays";
        }
    }
}

TEST(UncoveredText, AWordWithoutBoxesOfItsOwnCountsWithItsLine) {
    RecognizedText line;
    line.string = QStringLiteral("token abc123");
    line.box = QRectF(0.1, 0.1, 0.3, 0.05);
    // Covers x 0.35 to 0.45 of a line that ends at 0.4, so meeting just its right end is enough to
    // drop all of it.
    const QPolygonF overTheEnd(QRectF(0.35, 0.1, 0.1, 0.05));
    EXPECT_TRUE(uncoveredText({line}, {overTheEnd}).isEmpty());
    const QList<RecognizedText> kept = uncoveredText({line}, {QPolygonF(QRectF(0.1, 0.5, 0.3, 0.05))});
    EXPECT_EQ(texts(kept), QStringList{line.string});
    EXPECT_TRUE(kept.first().characterBoxes.isEmpty());
}
