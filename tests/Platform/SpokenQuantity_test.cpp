#include "Platform/SpokenQuantity.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Each unit in words, one of it in the singular, and a number that does not exist as a dash alone
// (never "— pixels").
TEST(SpokenQuantity, WordsTheNumberWithItsUnit) {
    const struct {
        std::optional<qint64> number;
        SpokenUnit unit;
        const char* spoken;
    } cases[] = {
        {14, SpokenUnit::pixels, "14 pixels"},
        {1, SpokenUnit::pixels, "1 pixel"},
        {0, SpokenUnit::pixels, "0 pixels"},
        {-1, SpokenUnit::degrees, "-1 degree"},
        {0, SpokenUnit::degrees, "0 degrees"},
        {-45, SpokenUnit::degrees, "-45 degrees"},
        {85, SpokenUnit::percent, "85 percent"},
        {1, SpokenUnit::percent, "1 percent"},
        {37, SpokenUnit::none, "37"},
        {std::nullopt, SpokenUnit::pixels, "\u2014"},
        {11, SpokenUnit::pixels, "11 pixels"},
        {std::numeric_limits<qint64>::min(), SpokenUnit::pixels, "-9223372036854775808 pixels"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(spokenQuantity(row.number, row.unit).toStdString(), row.spoken);
    }
    EXPECT_EQ(spokenQuantity(QStringLiteral("2.5"), SpokenUnit::times), QStringLiteral("2.5 times"));
    EXPECT_EQ(spokenQuantity(QStringLiteral("1.0"), SpokenUnit::pixels), QStringLiteral("1.0 pixels"));
}

} // namespace
