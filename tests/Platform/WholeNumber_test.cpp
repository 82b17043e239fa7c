/*
 * Checks that a double becomes a 64-bit whole number only when it is finite and in range.
 */
#include "Platform/WholeNumber.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Halves round away from zero. The range is lopsided: -2^63 is the smallest qint64, while 2^63 is
// one more than the largest and yields nothing.
TEST(WholeNumber, ExistsOnlyForFiniteValuesThatFit) {
    EXPECT_EQ(truncatedWholeNumber(56.9), 56);
    EXPECT_EQ(truncatedWholeNumber(-56.9), -56);
    EXPECT_EQ(roundedWholeNumber(2.5), 3);
    EXPECT_EQ(roundedWholeNumber(-2.5), -3);
    EXPECT_EQ(truncatedWholeNumber(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), infinity, -infinity,
                             9223372036854775808.0, 1e300, -1e19}) {
        EXPECT_EQ(truncatedWholeNumber(bad), std::nullopt) << bad;
        EXPECT_EQ(roundedWholeNumber(bad), std::nullopt) << bad;
    }
}

} // namespace
