#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

// A picture area (a photo, a wallpaper, a whole 2x desktop) is read through the engine's layout
// analysis, whose time grows with the area: read as one task it holds one engine for seconds while
// the others wait. It is cut into strips across its whole width, read side by side, each about
// `stripPixels` of the engine's pixels. Neighbouring strips share `overlap` rows, more than a line
// of text on a picture is tall, so every line lies whole within one strip at least.
std::vector<QRect> pictureStrips(const QRect& area, int overlap, std::int64_t stripPixels, int enlargement);

// A line read from one strip: the strip's index in the list `pictureStrips` gave, its box in the
// picture's pixels and its letters and digits.
struct StripLine {
    size_t strip = 0;
    QRect box;
    int letters = 0;
};

// Which of the lines read from `strips` of `area` to keep: a line the strip's cut edge runs through
// gives way to a line over it that another strip read whole, and of two readings of one line in the
// rows two strips share the one with more letters stays.
std::vector<bool> keptStripLines(const QRect& area, const std::vector<QRect>& strips,
                                 const std::vector<StripLine>& lines);
