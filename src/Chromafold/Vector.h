/*
 * Component-wise arithmetic on plain aggregates: vector times vector multiplies matching
 * components, and dot is the separate function that sums them. Divisors are not checked, so a zero
 * one gives infinities or NaN by the usual floating-point rules. The helpers at the end build on
 * the rest: smoothstep relies on clamp, and the Vec3 mix on the operators.
 */
#pragma once

#include <algorithm>
#include <cmath>

// Small value vectors in 64-bit floats: unit-coordinate points and offsets (Vec2) and colour
// triples in any colour space (Vec3). The renderer does all arithmetic in these.
struct Vec2 {
    double x = 0;
    double y = 0;

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    friend bool operator==(const Vec3&, const Vec3&) = default;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}
inline Vec2 operator*(double s, Vec2 a) {
    return {a.x * s, a.y * s};
}
inline Vec2 operator*(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline Vec2 operator/(Vec2 a, double s) {
    return {a.x / s, a.y / s};
}
inline Vec2 operator/(Vec2 a, Vec2 b) {
    return {a.x / b.x, a.y / b.y};
}
inline double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// The z part of the 3D cross product: (1, 0) with (0, 1) gives 1, and swapping the operands flips
// the sign.
inline double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Vec2 a) {
    return std::sqrt(dot(a, a));
}

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(double s, Vec3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 operator/(Vec3 a, double s) {
    return {a.x / s, a.y / s, a.z / s};
}
inline Vec3 operator/(Vec3 a, Vec3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
inline Vec3& operator+=(Vec3& a, Vec3 b) {
    return a = a + b;
}
inline Vec2& operator+=(Vec2& a, Vec2 b) {
    return a = a + b;
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double length(Vec3 a) {
    return std::sqrt(dot(a, a));
}

// Shader-style helpers shared by the lattice and the effect passes.
inline double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
inline Vec3 mix(Vec3 a, Vec3 b, double t) {
    return a + (b - a) * t;
}
// Floor rounds down, not towards zero, so -0.25 gives -0.25 - (-1) = 0.75.
inline double fract(double x) {
    return x - std::floor(x);
}
// The upper limit is applied last and wins if low exceeds high. A NaN x passes through.
inline double clamp(double x, double low, double high) {
    return std::min(std::max(x, low), high);
}
// The slope is zero at both edges. With edges 0.1 and 0.4, x = 0.25 gives t = 0.5 and a result of
// 0.25 * 2 = 0.5.
inline double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
