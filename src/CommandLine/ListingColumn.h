#pragma once

#include <QString>

// The first column of the command line's listings (background ids, feature labels): the text
// padded on the right with spaces, or cut, to exactly 22 characters.
inline QString listingColumn(const QString& text) {
    constexpr int width = 22;
    return text.leftJustified(width, QLatin1Char(' '), true);
}
