/*
 * Exercises the pure functions that turn a typed pair into a ratio, a ratio back into names,
 * labels and field texts, and one typed side into a whole canvas size. A ratio is width divided by
 * height, held as a double. A lock is an optional ratio, and an empty one leaves the sides free of
 * each other.
 */
#include "Editor/View/CanvasRatio.h"

#include <gtest/gtest.h>

namespace {

// The limits hold for the quotient, not for the sides: 1:40 gives 0.025 and 40:1 gives 40, while
// 41 either way is refused. A comma refuses the field, so "1,000" over "100" is never read as 10.
// Spaces and tabs around a number are dropped, but a line break is not.
TEST(CanvasRatio, TypedRatiosReadWholeWithinOneToFortyEitherWay) {
    const struct {
        const char* width;
        const char* height;
        std::optional<double> expected;
    } cases[] = {
        {"5", "2", 2.5},
        {"16", "9", 16.0 / 9},
        {" 4\t", "\t3 ", 4.0 / 3},
        {"1", "40", 0.025},
        {"40", "1", 40},
        {"1.5", "1", 1.5},
        {"1e1", "5", 2},
        {"1", "41", std::nullopt},
        {"41", "1", std::nullopt},
        {"0", "5", std::nullopt},
        {"-2", "1", std::nullopt},
        {"a", "1", std::nullopt},
        {"1,5", "1", std::nullopt},
        {"1,000", "100", std::nullopt},
        {"10", "1,0", std::nullopt},
        {"", "1", std::nullopt},
        {"inf", "1", std::nullopt},
        {"nan", "1", std::nullopt},
        {"2\n", "1", std::nullopt},
        {"3x", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> ratio =
            parseRatio(QString::fromUtf8(c.width), QString::fromUtf8(c.height));
        // Stops at the first mismatch, since an unexpected ratio would make the line below
        // dereference an empty expectation.
        ASSERT_EQ(ratio.has_value(), c.expected.has_value()) << c.width << ":" << c.height;
        if (ratio) {
            EXPECT_DOUBLE_EQ(*ratio, *c.expected) << c.width << ":" << c.height;
        }
    }
}

TEST(CanvasRatio, NamesLabelsAndThePopUpsChoices) {
    // Names match within a tolerance: 1.6004 is 0.0004 away from 1.6 and is still 16:10. 3:7 takes
    // the name of its equal, 9:21.
    EXPECT_EQ(ratioName(16.0 / 9), QStringLiteral("16:9"));
    EXPECT_EQ(ratioName(1.6004), QStringLiteral("16:10"));
    EXPECT_EQ(ratioName(3.0 / 7), QStringLiteral("9:21"));
    EXPECT_EQ(ratioName(2.5), std::nullopt);
    // A label sets the longer side against 1 with two decimals, so 0.3 becomes 1 / 0.3 = 3.33 on
    // the right-hand side.
    EXPECT_EQ(ratioLabel(2.5), QStringLiteral("2.50:1"));
    EXPECT_EQ(ratioLabel(0.3), QStringLiteral("1:3.33"));
    EXPECT_EQ(ratioLabel(40), QStringLiteral("40.00:1"));

    QStringList choices;
    for (const CanvasPreset& preset : uniqueRatioPresets()) {
        choices.append(ratioChoiceTitle(preset));
    }
    // List equality includes the order, so rearranging the presets fails here too.
    EXPECT_EQ(choices, QStringList({"16:10", "16:9", "1:1", "4:5", "9:16"})) << "Twitter shares Wide's ratio";

    const struct {
        std::optional<double> lock;
        const char* title;
    } titles[] = {{std::nullopt, "Free"}, {2.5, "Custom"}, {16.0 / 9, "16:9"},
                  {1.6004, "16:10"},      {0.8, "4:5"},    {0.3, "Custom"}};
    for (const auto& t : titles) {
        EXPECT_EQ(ratioPopupTitle(t.lock), QString::fromUtf8(t.title)) << t.title;
    }
}

// Typed fields stay if they divide to the lock, as 10:4 does for 2.5. Otherwise a named ratio
// gives its sides, ahead of the label: 0.8 becomes 4:5 although 1:1.25 would read back too. The
// label follows if it reads back, and last comes the plain number over 1. 1.23456 ends there
// because 1.23:1 is 0.00456 off.
TEST(CanvasRatio, FieldsFollowTheLockKeepingARatioTypedInOnesOwnForm) {
    const struct {
        std::optional<double> lock;
        const char* width;
        const char* height;
        const char* expectedWidth;
        const char* expectedHeight;
    } cases[] = {
        {std::nullopt, "5", "2", "", ""},  {2.5, "5", "2", "5", "2"},  // typed that way: kept
        {2.5, "10", "4", "10", "4"},       {2.5, "", "", "2.50", "1"}, // its label reads back exactly
        {16.0 / 9, "", "", "16", "9"},     {0.8, "7", "1", "4", "5"},
        {40, "", "", "40.00", "1"},        {0.3, "", "", "0.3", "1"}, // 1:3.33 does not read back within 1e-6
        {1.23456, "", "", "1.23456", "1"},
    };
    for (const auto& c : cases) {
        const auto [width, height] =
            syncedRatioFields(c.lock, QString::fromUtf8(c.width), QString::fromUtf8(c.height));
        EXPECT_EQ(width, QString::fromUtf8(c.expectedWidth)) << c.expectedWidth;
        EXPECT_EQ(height, QString::fromUtf8(c.expectedHeight)) << c.expectedWidth;
    }
}

TEST(CanvasRatio, ATypedSideTakesTheOtherAlongWithTheLock) {
    const QSizeF current(1280, 800);
    EXPECT_EQ(sizeForWidth(1001, current, 2.0), QSizeF(1001, 501)) << "500.5 rounds away from zero";
    EXPECT_EQ(sizeForHeight(8000, current, 2.0), QSizeF(16000, 8000)) << "the document clamps it";
    // Without a lock the other side is carried over from the current size.
    EXPECT_EQ(sizeForWidth(1001, current, std::nullopt), QSizeF(1001, 800));
    EXPECT_EQ(sizeForHeight(900, current, std::nullopt), QSizeF(1280, 900));
}

} // namespace
