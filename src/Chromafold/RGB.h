#pragma once

#include "Chromafold/Vector.h"

#include <string>
#include <string_view>

// A colour as three sRGB-encoded channels, nominally 0...1. Nothing clamps on construction:
// values outside the range are carried as they are.
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    // Parses "#rrggbb", "rrggbb" or the short "#rgb"; unreadable text gives black.
    static RGB fromHex(std::string_view text);
    static RGB fromVec(Vec3 v) { return {v.x, v.y, v.z}; }

    // "#rrggbb" in lower case, each channel clamped to a byte.
    std::string hex() const;
    // Every channel scaled by factor and re-quantised to 8 bits.
    RGB shaded(double factor) const;
    // Relative luminance with the Rec. 709 weights on linearised channels.
    double luminance() const;
    Vec3 vec() const { return {r, g, b}; }

    // IEEE comparison: a NaN channel never compares equal.
    friend bool operator==(const RGB&, const RGB&) = default;
};
