/*
 * Converts between colours and "#RRGGBB" text at eight bits a channel. Reading trims the ends,
 * drops one optional "#" and needs exactly six hex digits of either case; writing clamps and
 * rounds each channel. One after the other, they snap a colour to what the text can hold.
 */
#include "Document/File/HexColor.h"

#include <cmath>

namespace {

bool isHorizontalSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

int componentByte(double c) {
    // Negated so that NaN, which fails every comparison, also gives 0 and never reaches lround.
    if (!(c > 0)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::min(c, 1.0) * 255.0));
}

} // namespace

int hexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        return c.unicode() - '0';
    }
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) {
        return c.unicode() - 'a' + 10;
    }
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) {
        return c.unicode() - 'A' + 10;
    }
    return -1;
}

QString trimmedHorizontally(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isHorizontalSpace(text[first])) {
        ++first;
    }
    while (last > first && isHorizontalSpace(text[last - 1])) {
        --last;
    }
    return text.mid(first, last - first);
}

std::optional<QColor> colorFromHex(const QString& text) {
    QString digits = trimmedHorizontally(text);
    if (digits.startsWith(QLatin1Char('#'))) {
        digits.remove(0, 1);
    }
    if (digits.size() != 6) {
        return std::nullopt;
    }
    int value = 0;
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Six digits fill 24 bits, so the int cannot overflow: "FF8000" splits into 255, 128 and
        // 0.
        value = value * 16 + digit;
    }
    return QColor::fromRgbF(((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                            (value & 0xFF) / 255.0f);
}

QString hexString(const QColor& color) {
    if (!color.isValid()) {
        return QStringLiteral("#000000");
    }
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    return QString::asprintf("#%02X%02X%02X", componentByte(rgb.redF()), componentByte(rgb.greenF()),
                             componentByte(rgb.blueF()));
}

bool sameColor(const QColor& a, const QColor& b) {
    // The text has no alpha, so colours differing only in alpha match, as do reds of 0.5 and
    // 0.501, both "80".
    return a == b || hexString(a) == hexString(b);
}

QColor colorAtFilePrecision(float red, float green, float blue) {
    return colorFromHex(hexString(QColor::fromRgbF(red, green, blue))).value_or(QColor(Qt::black));
}
