#pragma once

// Degrees in one radian: elements keep their turn in radians, QPainter and QTransform turn by degrees.
inline constexpr double degreesPerRadian = 57.29577951308232;
