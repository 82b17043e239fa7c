/*
 * Checks the text of a date and time for two locales, for a shifted offset and for a null time,
 * which gives an empty text.
 */
#include "Platform/MediumDateTime.h"

#include <QTimeZone>
#include <gtest/gtest.h>

TEST(MediumDateTime, WritesTheLocalesMediumDateAndShortTimeInTheTimesOwnOffset) {
    const QDateTime morning(QDate(2025, 3, 4), QTime(9, 5, 7), QTimeZone::utc());
    EXPECT_EQ(mediumDateShortTime(morning, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("04.03.2025, 09:05"));
    const QString english = mediumDateShortTime(morning, QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the start is compared, since the characters between the time and its AM or PM depend on
    // the locale data in use.
    EXPECT_TRUE(english.startsWith(QLatin1String("Mar 4, 2025, 9:05"))) << english.toStdString();
    // Two hours east of UTC the same moment is 11:05 on the clock.
    EXPECT_EQ(
        mediumDateShortTime(morning.toOffsetFromUtc(2 * 3600), QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("04.03.2025, 11:05"));
    EXPECT_TRUE(mediumDateShortTime(QDateTime()).isEmpty());
}
