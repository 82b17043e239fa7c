#pragma once

#include <QString>
#include <optional>

// How short of memory the machine is, read from the kernel: the pressure stall information of
// /proc/pressure/memory where the kernel has it, and the available share of memory from
// /proc/meminfo.
enum class MemoryPressureLevel { normal, warning, critical };

struct MemoryPressureReading {
    // Share of the last ten seconds in which some (or all) tasks stalled on memory, in percent.
    std::optional<double> someAverage10;
    std::optional<double> fullAverage10;
    // MemAvailable and MemTotal in kibibytes.
    std::optional<qint64> availableKiB;
    std::optional<qint64> totalKiB;

    MemoryPressureLevel level() const;
};

// Parsers of the two kernel files; text that does not parse leaves the fields absent.
void parsePressureStall(const QString& text, MemoryPressureReading& reading);
void parseMemoryInfo(const QString& text, MemoryPressureReading& reading);

// Reads both files (either may be missing).
MemoryPressureReading
readMemoryPressure(const QString& pressurePath = QStringLiteral("/proc/pressure/memory"),
                   const QString& memoryInfoPath = QStringLiteral("/proc/meminfo"));
