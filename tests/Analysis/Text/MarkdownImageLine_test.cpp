#include "Analysis/Text/MarkdownImageLine.h"

#include <gtest/gtest.h>

TEST(MarkdownImageLine, FoldsTheTextIntoOneAlternativeText) {
    const QString a140 = QString(139, QLatin1Char('a')) + QLatin1Char('b');
    struct Case {
        QString text;
        QString fileName;
        QString expected;
    };
    const Case cases[] = {
        {"", "shot.png", "![Screenshot](shot.png)"},
        {" \n\t ", "shot.png", "![Screenshot](shot.png)"},
        {"Sign in\n\nto   [continue]", "shot.png", "![Sign in to (continue)](shot.png)"},
        {a140, "shot.png", "![" + a140 + "](shot.png)"},
        {a140 + "c", "shot.png", "![" + a140 + QChar(0x2026) + "](shot.png)"},
        {QString(139, QLatin1Char('a')) + " cd", "shot.png",
         "![" + QString(139, QLatin1Char('a')) + QChar(0x2026) + "](shot.png)"},
        {"Hi", "Vistrola 2026-12-15 at 10.00.00.png", "![Hi](<Vistrola 2026-12-15 at 10.00.00.png>)"},
        {"Hi", "a(1).png", "![Hi](<a(1).png>)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markdownImageLine(c.text, c.fileName), c.expected) << c.text.toStdString();
    }
}

TEST(MarkdownImageLine, CountsWhatAPersonSeesAsOneCharacter) {
    const QString flag = QStringLiteral("🇩🇪");
    QString text;
    for (int i = 0; i < 141; ++i) {
        text += flag;
    }
    QString kept;
    for (int i = 0; i < 140; ++i) {
        kept += flag;
    }
    EXPECT_EQ(markdownImageLine(text, QStringLiteral("s.png")), "![" + kept + QChar(0x2026) + "](s.png)");
}
