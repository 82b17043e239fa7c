/*
 * Converts colours between hex text and channels of 0 to 1, and derives a shaded colour and a
 * luminance from them. Reading and writing both go through whole bytes, and unreadable text gives
 * a default RGB instead of an error.
 */
#include "Chromafold/RGB.h"

#include "Chromafold/ColorMath.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// Six characters as one unsigned base-16 number. As the usual integer parsers do, a leading "+"
// is accepted, and a leading "-" only when the number after it is zero.
std::optional<unsigned> parseSixHexCharacters(std::string_view six) {
    // The sign takes one of the six places: "+12345" is read as 0x012345, and "-00000" as 0.
    bool negative = false;
    if (six.front() == '+' || six.front() == '-') {
        negative = six.front() == '-';
        six.remove_prefix(1);
    }
    unsigned value = 0;
    for (char c : six) {
        const std::optional<int> digit = hexDigit(c);
        if (!digit) {
            return std::nullopt;
        }
        value = value * 16 + unsigned(*digit);
    }
    if (negative && value != 0) {
        return std::nullopt;
    }
    return value;
}

int byteOf(double c) {
    // NaN must be caught before the conversion to int, which is undefined for it.
    if (std::isnan(c) || c < 0) {
        return 0;
    }
    return int(std::round(std::min(c, 1.0) * 255));
}

double shadedChannel(double c, double factor) {
    // Rounds to a byte before and after scaling, so the result is a whole number of 255ths: 0.5
    // becomes 128, and with factor 0.5 gives 64 / 255.
    const double q = std::round(std::round(c * 255) * factor);
    if (std::isnan(q) || q < 0) {
        return 0;
    }
    if (q >= 255) {
        return 1;
    }
    return q / 255;
}

} // namespace

RGB RGB::fromHex(std::string_view text) {
    // Only spaces and tabs are trimmed; a line break stays and makes the text unreadable.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    std::string digits(text);
    if (digits.size() == 3) {
        // Each digit is doubled, so "fa3" reads as "ffaa33".
        digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    }
    if (digits.size() < 6) {
        return {};
    }
    // Characters after the sixth are ignored, so "11223344" reads as "112233".
    const std::optional<unsigned> n = parseSixHexCharacters(std::string_view(digits).substr(0, 6));
    if (!n) {
        return {};
    }
    return {double((*n >> 16) & 255) / 255, double((*n >> 8) & 255) / 255, double(*n & 255) / 255};
}

std::string RGB::hex() const {
    // Exactly fits "#", six digits and the closing zero, as byteOf stays within two digits a
    // channel.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byteOf(r), byteOf(g), byteOf(b));
    return text;
}

RGB RGB::shaded(double factor) const {
    return {shadedChannel(r, factor), shadedChannel(g, factor), shadedChannel(b, factor)};
}

double RGB::luminance() const {
    // The weights apply to linear light, so each channel is decoded from sRGB first; they add up
    // to 1.
    return 0.2126 * ColorMath::srgbToLinear(r) + 0.7152 * ColorMath::srgbToLinear(g) +
           0.0722 * ColorMath::srgbToLinear(b);
}
