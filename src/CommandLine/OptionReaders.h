#pragma once

#include "CommandLine/ArgumentParser.h"

#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>

// Typed reads of one option, by its name without dashes. Absent options give nothing; a value
// that does not fit throws CLIError::badValue. Numbers are always finite.
std::optional<QString> stringOption(const QString& name, const ParsedArguments& arguments);
std::optional<double> doubleOption(const QString& name, const ParsedArguments& arguments);
// Truncated toward zero.
std::optional<std::int64_t> intOption(const QString& name, const ParsedArguments& arguments);
// WIDTHxHEIGHT, also with "×" or "," between the numbers; both above zero.
std::optional<QSizeF> sizeOption(const QString& name, const ParsedArguments& arguments);
// --name gives true, --no-name false (the plain name wins when both are given), neither nothing.
std::optional<bool> triStateFlag(const QString& name, const ParsedArguments& arguments);

// A whole text read as a finite number in the C locale, or nothing.
std::optional<double> parseFiniteNumber(const QString& text);
