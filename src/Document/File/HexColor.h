#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The one colour notation of files, preferences, style presets and the command line: "#RRGGBB" in
// upper case, sRGB, opacity not stored.

// Reads six hexadecimal digits after one optional "#", with horizontal white space trimmed at both
// ends (line breaks are not trimmed). Anything else gives no colour.
std::optional<QColor> colorFromHex(const QString& text);

// Writes the colour as "#RRGGBB"; components outside 0...1 are clamped, an invalid colour gives
// "#000000".
QString hexString(const QColor& color);

// A colour given in components of 0...1, held at the eight bits per component that files keep,
// so that a canvas shows the same pixels before it is saved and after it is read back.
QColor colorAtFilePrecision(float red, float green, float blue);

// Two colours count as the same when they are equal or write the same hex text.
bool sameColor(const QColor& a, const QColor& b);

// The value of one hexadecimal digit (either case), or -1 for any other character.
int hexDigit(QChar c);

// Removes horizontal white space (tabs and the Unicode space separators) at both ends.
QString trimmedHorizontally(const QString& text);
