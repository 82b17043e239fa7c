#pragma once

#include <QImage>
#include <QRect>

// Pixelation: every `blockPixels` x `blockPixels` square of `samples` becomes one pixel holding the
// average of its pixels (premultiplied, so transparent pixels weigh nothing in colour). Only the
// pixels inside `valid` count; a block with none of them stays transparent. The result has
// ceil(width / blockPixels) x ceil(height / blockPixels) pixels, in premultiplied ARGB32.
QImage averageBlocks(const QImage& samples, int blockPixels, const QRect& valid);
