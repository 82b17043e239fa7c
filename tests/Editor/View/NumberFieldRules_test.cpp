/*
 * Follows the text of a number field through its rules: what may stand while typing, what is
 * committed when the edit ends, and how a number is shown and read aloud. It also covers the
 * conversions to whole numbers, with inputs such as NaN, infinity and values beyond 64 bits.
 */
#include "Editor/View/NumberFieldRules.h"
#include "Platform/WholeNumber.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double numberFieldInfinity = std::numeric_limits<double>::infinity();
constexpr double numberFieldNaN = std::numeric_limits<double>::quiet_NaN();
// Lower and upper bound, both allowed values; the tests here share this range and leave it
// unchanged.
const NumberFieldRange canvasSide{200, 8000};

// Text of digits alone is clamped, so 0 becomes 200 and 9000 becomes 8000. Anything else commits
// no value at all: "-5" is refused, not raised to 200, and "1.5" is not rounded.
TEST(NumberFieldRules, EveryEndedEditIsHeldToTheRange) {
    struct Case {
        const char* typed;
        std::optional<double> committed;
    };
    const Case cases[] = {
        {"9000", 8000},
        {"50", 200},
        {"1200", 1200},
        {"0", 200},
        {"99999999", 8000},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {" 300", std::nullopt},
        // Decimal digits of any script count as digits.
        {"\u0663\u0660\u0660", 300},
        // More digits than a double holds: still the upper bound, never infinity or a crash.
        {"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
         8000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(committedNumberFieldValue(QString::fromUtf8(c.typed), canvasSide), c.committed) << c.typed;
    }
}

TEST(NumberFieldRules, ClampingAndReadoutsSurviveNumbersWithoutAWholeValue) {
    EXPECT_EQ(canvasSide.clamp(numberFieldInfinity), 8000);
    EXPECT_EQ(canvasSide.clamp(-numberFieldInfinity), 200);
    // NaN compares false with every number, so a clamp built on comparisons alone could let it
    // through; here it must become the lower bound.
    EXPECT_EQ(canvasSide.clamp(numberFieldNaN), 200);
    EXPECT_EQ(canvasSide.clamp(200), 200);
    EXPECT_EQ(numberFieldText(1200.4), QStringLiteral("1200"));
    EXPECT_EQ(numberFieldText(numberFieldNaN), QStringLiteral("\u2014"));
    EXPECT_EQ(numberFieldText(1e300), QStringLiteral("\u2014"));
    EXPECT_EQ(truncatedWholeNumber(-2.9), -2);
    // A qint64 ends just above 9.22e18, so 9.3e18 has no whole value. The lowest qint64, -2^63, is
    // exactly a double and still converts.
    EXPECT_EQ(truncatedWholeNumber(9.3e18), std::nullopt);
    EXPECT_EQ(truncatedWholeNumber(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    // Halves round away from zero, also below it.
    EXPECT_EQ(roundedWholeNumber(-0.5), -1);
    EXPECT_EQ(wholeNumberText(std::nullopt), QStringLiteral("\u2014"));
}

TEST(NumberFieldRules, OnlyDigitsMayStandWhileTyping) {
    // Empty text may stand so that a field can be cleared while typing, although ending the edit
    // there commits nothing.
    EXPECT_TRUE(isNumberFieldText(QString()));
    EXPECT_TRUE(isNumberFieldText(QStringLiteral("0123")));
    // Several of these begin or form valid numbers elsewhere, such as "1e3" and "+1", but a single
    // character that is no digit is enough to refuse the text.
    for (const char* rejected : {"-", ".", " ", "a", "1e3", "+1"}) {
        EXPECT_FALSE(isNumberFieldText(QString::fromLatin1(rejected))) << rejected;
    }
}

TEST(NumberFieldRules, ShortCaptionsAreReadInFull) {
    EXPECT_EQ(numberFieldAccessibleName(QStringLiteral("W")), QStringLiteral("Width"));
    EXPECT_EQ(numberFieldAccessibleName(QStringLiteral("H")), QStringLiteral("Height"));
    EXPECT_EQ(numberFieldAccessibleName(QStringLiteral("X")), QStringLiteral("X position"));
    EXPECT_EQ(numberFieldAccessibleName(QStringLiteral("Y")), QStringLiteral("Y position"));
    // A caption with no longer form is passed through unchanged.
    EXPECT_EQ(numberFieldAccessibleName(QStringLiteral("Q")), QStringLiteral("Q"));
}

} // namespace
