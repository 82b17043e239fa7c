/*
 * Checks that the file name patterns, MIME types and readable titles for importable images
 * describe the same set of types, whichever image plugins the computer has.
 */
#include "Document/File/CanvasFile.h"
#include "Document/File/ImportableImageNames.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

TEST(ImportableImageNames, NameOnlyTheTypesThisComputerReads) {
    const QStringList patterns = importableImageNamePatterns().split(QLatin1Char(' '));
    const QStringList& types = importableImageMimeTypes();
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp"}) {
        EXPECT_TRUE(patterns.contains(QLatin1String(pattern))) << pattern;
    }
    // HEIC support varies between computers, so the expectation follows the MIME list. That one
    // type must bring both suffixes or neither.
    const bool readsHeic = types.contains(QStringLiteral("image/heic"));
    EXPECT_EQ(patterns.contains(QStringLiteral("*.heic")), readsHeic);
    EXPECT_EQ(patterns.contains(QStringLiteral("*.heif")), readsHeic);
    QStringList once = patterns;
    // removeDuplicates edits the list in place and returns how many entries it removed, hence the
    // copy.
    EXPECT_EQ(once.removeDuplicates(), 0);

    const QString titles = importableImageTypeTitles();
    EXPECT_TRUE(titles.startsWith(QStringLiteral("PNG, JPEG, "))) << titles.toStdString();
    EXPECT_EQ(titles.count(QStringLiteral(" or ")), 1) << titles.toStdString();
    // Splitting at both separators must give one title per MIME type: "A, B or C" gives three.
    EXPECT_EQ(titles.split(QRegularExpression(QStringLiteral(", | or "))).size(), types.size());
    EXPECT_EQ(titles.contains(QStringLiteral("HEIC")), readsHeic);
}
