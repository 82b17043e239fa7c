/*
 * Feeds kernel-style text to the two parsers and checks the numbers they extract and the pressure
 * level that follows from them. Most cases go through reading(), which lets both parsers fill one
 * shared result; the last one passes file paths to readMemoryPressure instead. Input that is
 * absent or unreadable must leave its values empty and never raise the level.
 */
#include "Rendering/Caches/MemoryPressure.h"

#include <gtest/gtest.h>

namespace {

MemoryPressureReading reading(const QString& pressure, const QString& memoryInfo) {
    MemoryPressureReading result;
    parsePressureStall(pressure, result);
    parseMemoryInfo(memoryInfo, result);
    return result;
}

const QString calm = QStringLiteral("some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"
                                    "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
// Half of the memory is available here. MemFree is tiny on purpose of contrast: a parser that took
// it for the available amount would not return 8000000.
const QString plenty =
    QStringLiteral("MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n");

} // namespace

TEST(MemoryPressure, ParsesTheKernelFiles) {
    const MemoryPressureReading r = reading(
        QStringLiteral(
            "some avg10=12.50 avg60=3.00 avg300=1.00 total=10\nfull avg10=4.25 avg60=0 avg300=0 total=1\n"),
        plenty);
    EXPECT_DOUBLE_EQ(*r.someAverage10, 12.5);
    EXPECT_DOUBLE_EQ(*r.fullAverage10, 4.25);
    EXPECT_EQ(*r.availableKiB, 8000000);
    EXPECT_EQ(*r.totalKiB, 16000000);

    const MemoryPressureReading missing = reading({}, QStringLiteral("garbage"));
    EXPECT_FALSE(missing.someAverage10 || missing.fullAverage10 || missing.availableKiB || missing.totalKiB);
    EXPECT_EQ(missing.level(), MemoryPressureLevel::normal);
}

TEST(MemoryPressure, LevelFromStallsOrTheAvailableShare) {
    struct Case {
        QString pressure;
        QString memoryInfo;
        MemoryPressureLevel level;
    };
    // 90 of 1000 kB is 9 percent available, enough for a warning; the 40 kB below is 4 percent,
    // which is critical.
    const QString low = QStringLiteral("MemTotal: 1000 kB\nMemAvailable: 90 kB\n");
    const QString veryLow = QStringLiteral("MemTotal: 1000 kB\nMemAvailable: 40 kB\n");
    const QString stalling = QStringLiteral(
        "some avg10=15.00 avg60=0 avg300=0 total=0\nfull avg10=1.00 avg60=0 avg300=0 total=0\n");
    const QString thrashing = QStringLiteral(
        "some avg10=60.00 avg60=0 avg300=0 total=0\nfull avg10=30.00 avg60=0 avg300=0 total=0\n");
    // Calm stalls are paired with scarce memory and plentiful memory with stalls, so either source
    // alone must raise the level. The last row has no pressure text and still warns.
    const Case cases[] = {
        {calm, plenty, MemoryPressureLevel::normal},        {calm, low, MemoryPressureLevel::warning},
        {calm, veryLow, MemoryPressureLevel::critical},     {stalling, plenty, MemoryPressureLevel::warning},
        {thrashing, plenty, MemoryPressureLevel::critical}, {{}, low, MemoryPressureLevel::warning},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reading(c.pressure, c.memoryInfo).level(), c.level)
            << c.pressure.toStdString() << c.memoryInfo.toStdString();
}

TEST(MemoryPressure, ReadsMissingFilesAsNothing) {
    const MemoryPressureReading r = readMemoryPressure("/nonexistent/pressure", "/nonexistent/meminfo");
    EXPECT_FALSE(r.availableKiB.has_value());
    EXPECT_EQ(r.level(), MemoryPressureLevel::normal);
}
