/*
 * Turns the text of the kernel's pressure and memory files into one of three levels.
 * readMemoryPressure reads both files and hands each text to its parser; the two parsers fill
 * separate fields of one reading, and level() judges it by whichever fields are present. A file
 * that cannot be opened yields empty text, so its fields stay absent and cannot raise the level.
 */
#include "Rendering/Caches/MemoryPressure.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace {

// Stall shares (percent over ten seconds) and available shares of memory at which the purge runs.
constexpr double warningStall = 10;
constexpr double criticalStall = 25;
constexpr double warningAvailableShare = 0.10;
constexpr double criticalAvailableShare = 0.05;

// `line` enters the pattern unescaped, so it must be a plain word. With "some", the text "some
// avg10=12.50 avg60=3.00" gives 12.5.
std::optional<double> stallAverage(const QString& text, const QString& line) {
    const QRegularExpression pattern(QStringLiteral("^%1\\s.*\\bavg10=([0-9.]+)").arg(line),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // The character class also lets through text such as "1.2.3", which fails the conversion here
    // and counts as absent.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> memoryField(const QString& text, const QString& name) {
    const QRegularExpression pattern(QStringLiteral("^%1:\\s*([0-9]+)\\s*kB").arg(name),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // More digits than a qint64 holds clear `ok`, so the field is absent rather than wrong.
    const qint64 value = match.captured(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // These kernel files are a few hundred bytes; more is not one of them.
    return QString::fromLatin1(file.read(64 * 1024));
}

} // namespace

void parsePressureStall(const QString& text, MemoryPressureReading& reading) {
    reading.someAverage10 = stallAverage(text, QStringLiteral("some"));
    reading.fullAverage10 = stallAverage(text, QStringLiteral("full"));
}

void parseMemoryInfo(const QString& text, MemoryPressureReading& reading) {
    reading.availableKiB = memoryField(text, QStringLiteral("MemAvailable"));
    reading.totalKiB = memoryField(text, QStringLiteral("MemTotal"));
}

MemoryPressureLevel MemoryPressureReading::level() const {
    std::optional<double> availableShare;
    if (availableKiB && totalKiB && *totalKiB > 0)
        availableShare = static_cast<double>(*availableKiB) / static_cast<double>(*totalKiB);
    // Critical is tested first, since a reading that meets it also meets a warning condition.
    // Stall limits are inclusive, share limits are not: 500 of 10000 KiB is exactly 0.05 and gives
    // a warning. The "some" average alone never gives more than a warning.
    if ((fullAverage10 && *fullAverage10 >= criticalStall) ||
        (availableShare && *availableShare < criticalAvailableShare))
        return MemoryPressureLevel::critical;
    if ((someAverage10 && *someAverage10 >= warningStall) ||
        (fullAverage10 && *fullAverage10 >= warningStall) ||
        (availableShare && *availableShare < warningAvailableShare))
        return MemoryPressureLevel::warning;
    return MemoryPressureLevel::normal;
}

MemoryPressureReading readMemoryPressure(const QString& pressurePath, const QString& memoryInfoPath) {
    MemoryPressureReading reading;
    parsePressureStall(readSmallFile(pressurePath), reading);
    parseMemoryInfo(readSmallFile(memoryInfoPath), reading);
    return reading;
}
