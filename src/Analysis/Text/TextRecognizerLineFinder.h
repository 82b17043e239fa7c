#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

// A part of a picture that is a picture itself (a photo, a wallpaper, a thumbnail): text on it is
// not found glyph by glyph but left to the engine's own page layout analysis. `grey` is the area's
// pixels with everything that is no picture (flat panels, lines found already) filled with the
// picture's mean grey, so that nothing is read twice.
struct PictureArea {
    QRect area;
    QImage grey;
};

struct TextRegions {
    std::vector<QRect> lines;
    std::vector<PictureArea> pictures;
    // Units of work the finder spent beyond its passes over the pixels: pairs of pieces compared and
    // places of pieces in its grid. It never spends more than its budget: there it gives up, as it
    // does on pictures far larger than `mostPicturePixels`.
    std::int64_t work = 0;
    bool gaveUp = false;
};

// Far more than any screenshot that holds text takes (a 1920x1080 one takes some hundred thousand),
// and a fraction of a second of work: dense marks that would take more are given up.
inline constexpr std::int64_t findingBudget = std::int64_t(1) << 27;

// Pictures are read through the engine's layout analysis up to about this many pixels (a 2x
// desktop is some five million): a photo larger than that holds grain that would keep the engine
// busy for long, and is given up.
inline constexpr std::int64_t mostPicturePixels = 12'000'000;

// The boxes of the lines of text in a grey picture, in pixels, found from the picture's ink alone:
// a pixel is ink when it lies on no long flat run of the panel around it, so light text on dark
// panels, dark text on light ones and cards of either beside each other are found alike. Glyphs
// next to each other in a row make a line; a wide gap (a column's or a table cell's edge) ends it.
// Ink that is no glyph (the grain of a photo, a solid icon, a soft wallpaper, a chain of such
// pieces far taller than any of them) joins no line: the areas it covers are returned as pictures.
// `scale` is the picture's device pixels a logical pixel: its glyph strokes are as many times longer.
TextRegions findTextRegions(const QImage& grey, std::int64_t budget = findingBudget, int scale = 1);
