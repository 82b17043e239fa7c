#pragma once

#include "Analysis/Image/Resampling.h"

// Enlarges colour `factor` times in each direction the way screenshots want it: a bicubic start,
// then rounds in which every pixel moves part of the way toward the nearer of the darkest and the
// lightest value around it in the source (edges get sharp, flat areas stay flat), each followed
// by back-projection, which corrects the enlargement until shrinking it by averaging gives the
// source back. Channels are worked on one by one. A pixel depends only on source pixels at most
// `sharpEnlargementReach` away, so a picture can be enlarged in tiles with that much margin.
FloatPicture sharpEnlargement(const FloatPicture& source, int factor);

inline constexpr int sharpEnlargementReach = 16;
