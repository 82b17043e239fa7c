#pragma once

#include <QImage>
#include <QRect>
#include <vector>

// The boxes of the lines of text in a grey picture, in pixels, found from the picture's ink alone:
// a pixel is ink when it lies on no long flat run of the panel around it, so light text on dark
// panels, dark text on light ones and cards of either beside each other are found alike. Glyphs
// next to each other in a row make a line; a wide gap (a column's or a table cell's edge) ends it.
std::vector<QRect> findTextLines(const QImage& grey);
