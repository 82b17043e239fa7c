#include "Analysis/Text/RecognizedText.h"

#include <gtest/gtest.h>

namespace {

RecognizedText lineAt(const QString& text, double x, double y, double height) {
    RecognizedText line;
    line.string = text;
    line.box = QRectF(x, y, 0.1, height);
    return line;
}

QStringList order(const QList<RecognizedText>& lines) {
    QStringList texts;
    for (const RecognizedText& line : inReadingOrder(lines)) {
        texts.append(line.string);
    }
    return texts;
}

} // namespace

TEST(ReadingOrder, RowsAreReadLeftToRightAndThenTopToBottom) {
    struct Case {
        const char* what;
        QList<RecognizedText> lines;
        QStringList expected;
    };
    // Heights 0.1 and 0.2: the threshold is half the taller, 0.1. Centres 0.1 apart share a row.
    const Case cases[] = {
        {"centres exactly half the taller height apart share a row",
         {lineAt("right", 0.5, 0.0, 0.2), lineAt("left", 0.1, 0.15, 0.1)},
         {"left", "right"}},
        {"a hair more and the upper one comes first",
         {lineAt("right", 0.5, 0.0, 0.2), lineAt("left", 0.1, 0.1501, 0.1)},
         {"right", "left"}},
        {"a caption beside a tall line is read in its row",
         {lineAt("caption", 0.6, 0.12, 0.05), lineAt("title", 0.1, 0.0, 0.3)},
         {"title", "caption"}},
        {"one row given right to left",
         {lineAt("c", 0.7, 0.0, 0.1), lineAt("b", 0.4, 0.0, 0.1), lineAt("a", 0.1, 0.0, 0.1)},
         {"a", "b", "c"}},
        {"equal left edges in one row keep the engine's order",
         {lineAt("first", 0.1, 0.0, 0.1), lineAt("second", 0.1, 0.01, 0.1)},
         {"first", "second"}},
        {"three lines in one row only pairwise: each kept beside its neighbours, no endless loop",
         {lineAt("a", 0.9, 0.0, 0.2), lineAt("b", 0.5, 0.09, 0.2), lineAt("c", 0.1, 0.18, 0.2)},
         {"b", "a", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(order(c.lines), c.expected) << c.what;
    }
}

TEST(ReadingOrder, PlainTextJoinsLinesWithOneLineFeed) {
    EXPECT_EQ(recognizedPlainText({}), QString());
    EXPECT_EQ(recognizedPlainText({lineAt("only", 0, 0, 0.1)}), QStringLiteral("only"));
    EXPECT_EQ(recognizedPlainText({lineAt("second", 0, 0.5, 0.1), lineAt("first", 0, 0, 0.1)}),
              QStringLiteral("first\nsecond"));
}

TEST(RecognizedText, TheBoxOfARangeUnitesItsCharactersAndSkipsSpaces) {
    RecognizedText line;
    line.string = QStringLiteral("ab c");
    line.characterBoxes = {QRectF(0.1, 0.1, 0.1, 0.1), QRectF(0.2, 0.12, 0.1, 0.1), QRectF(),
                           QRectF(0.5, 0.1, 0.1, 0.1)};
    EXPECT_EQ(line.boxForRange(0, 2), QRectF(0.1, 0.1, 0.2, 0.12));
    EXPECT_EQ(line.boxForRange(1, 3), QRectF(0.2, 0.1, 0.4, 0.12));
    EXPECT_EQ(line.boxForRange(2, 1), std::nullopt) << "a space alone has no box";
    EXPECT_EQ(line.boxForRange(3, 2), std::nullopt) << "past the end";
    EXPECT_EQ(line.boxForRange(-1, 1), std::nullopt);
    EXPECT_EQ(line.boxForRange(0, 0), std::nullopt);
}
