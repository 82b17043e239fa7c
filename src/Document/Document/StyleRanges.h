#pragma once

#include <algorithm>

// The ranges the style controls offer for the style of new elements. The controls keep to them, and
// styles read back from the preferences (tool styles, named presets) are held to them, so that a
// damaged or hand-edited value cannot draw elements too large to save.
struct StyleRange {
    double minimum;
    double maximum;

    double clamped(double value) const { return std::clamp(value, minimum, maximum); }
};

namespace StyleRanges {

inline constexpr StyleRange lineWidth{1, 40};
inline constexpr StyleRange arrowBend{-1, 1};
inline constexpr StyleRange arrowheadAngle{10, 75};
inline constexpr StyleRange fontSize{10, 160};
inline constexpr StyleRange textPadding{0, 40};
inline constexpr StyleRange emojiSize{24, 400};
inline constexpr StyleRange counterSize{24, 200};

} // namespace StyleRanges
