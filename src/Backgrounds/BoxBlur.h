#pragma once

#include <QImage>
#include <vector>

// A Gaussian blur made of repeated box filters (three passes come within a few per cent of a true
// Gaussian), run separably, rows and then columns, in parallel. Edges are clamped: pixels beyond
// the border repeat the border, so the picture does not darken towards its edges.
namespace BoxBlur {

// Widths (odd) of `passes` box filters whose sum approximates a Gaussian of standard deviation sigma.
std::vector<int> boxWidths(double sigma, int passes = 3);

// The picture blurred with standard deviation sigma, in pixels, in premultiplied ARGB32 (a null
// picture for a null one). Sigma below 0.5, or not finite, returns the picture converted only.
QImage blurred(const QImage& source, double sigma, int passes = 3);

// One channel of `width` x `height` floats, row after row, blurred in place the same way. Sigma
// below 0.5, or not finite, leaves it as it is.
void blurPlane(std::vector<float>& plane, int width, int height, double sigma, int passes = 3);

} // namespace BoxBlur
