/*
 * Turns the option strings of a parsed command line into typed values and keeps "not given"
 * (nothing) apart from "malformed" (an exception). The readers build on one another: intOption
 * calls doubleOption, which calls stringOption and then parseFiniteNumber, while sizeOption uses
 * the last two itself.
 */
#include "CommandLine/OptionReaders.h"

#include "CommandLine/CLIError.h"

#include <QRegularExpression>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

const QString numberAllowed = QStringLiteral("a number");

// Made once and kept for the life of the program. With the global locale, strtod could expect a
// decimal comma and stop at the dot of "1.5".
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

CLIError notANumber(const QString& name, const QString& value) {
    return CLIError::invalidValue(QStringLiteral("--") + name, value, numberAllowed);
}

} // namespace

std::optional<double> parseFiniteNumber(const QString& text) {
    // Decimal only: strtod would also take hexadecimal ("0x10"), "inf" and leading white space.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!decimal.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // The pattern's `$` also matches before a final line feed, so "5" plus a line feed is turned
    // away here, by the end pointer. "1e999" fits the pattern but overflows to infinity.
    if (end != bytes.constData() + bytes.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> stringOption(const QString& name, const ParsedArguments& arguments) {
    const auto found = arguments.options.find(name);
    if (found == arguments.options.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<double> doubleOption(const QString& name, const ParsedArguments& arguments) {
    const std::optional<QString> text = stringOption(name, arguments);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<double> value = parseFiniteNumber(*text);
    if (!value) {
        throw notANumber(name, *text);
    }
    return value;
}

std::optional<std::int64_t> intOption(const QString& name, const ParsedArguments& arguments) {
    const std::optional<double> value = doubleOption(name, arguments);
    if (!value) {
        return std::nullopt;
    }
    // "2.9" gives 2, "-2.9" gives -2 and "1e3" gives 1000. Since the number passes through a
    // double, whole numbers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    const double whole = std::trunc(*value);
    // 2^63 is exact as a double; every double below it and at or above -2^63 fits.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)) {
        throw notANumber(name, arguments.options.at(name));
    }
    return static_cast<std::int64_t>(whole);
}

std::optional<QSizeF> sizeOption(const QString& name, const ParsedArguments& arguments) {
    const std::optional<QString> text = stringOption(name, arguments);
    if (!text) {
        return std::nullopt;
    }
    static const QRegularExpression separators(QStringLiteral("[x×,]"));
    // Lower case lets "1600X900" split as well. Spaces are not trimmed, so "1600 x 900" fails in
    // parseFiniteNumber.
    const QStringList pieces = text->toLower().split(separators, Qt::SkipEmptyParts);
    if (pieces.size() == 2) {
        const std::optional<double> width = parseFiniteNumber(pieces.at(0));
        const std::optional<double> height = parseFiniteNumber(pieces.at(1));
        if (width && height && *width > 0 && *height > 0) {
            return QSizeF(*width, *height);
        }
    }
    throw CLIError::badValue(QStringLiteral("--") + name, *text,
                             QStringLiteral("WIDTHxHEIGHT, e.g. 1600x900"));
}

std::optional<bool> triStateFlag(const QString& name, const ParsedArguments& arguments) {
    if (arguments.flags.contains(name)) {
        return true;
    }
    if (arguments.flags.contains(QStringLiteral("no-") + name)) {
        return false;
    }
    return std::nullopt;
}
