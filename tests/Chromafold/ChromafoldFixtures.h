#pragma once

#include "Chromafold/MeshDocument.h"
#include "Chromafold/MeshFrame.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

// Documents and checks shared by the renderer tests.

inline constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

inline void expectNear(Vec3 actual, Vec3 expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool hasNaN(const MeshFrame& frame) {
    for (float v : frame.data()) {
        if (std::isnan(v)) {
            return true;
        }
    }
    return false;
}

// A rows x cols lattice spread evenly over the picture, colours from the palette in turn.
inline MeshDocument evenLattice(std::int64_t rows, std::int64_t cols, MeshBlend blend,
                                std::vector<RGB> palette) {
    MeshDocument document;
    document.rows = rows;
    document.cols = cols;
    document.blend = blend;
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < cols; ++c) {
            document.nodes.push_back({double(c) / double(cols - 1), double(r) / double(rows - 1),
                                      palette[std::size_t(r * cols + c) % palette.size()], std::nullopt});
        }
    }
    return document;
}

// A colourful 3 x 3 gradient with a bent middle node: the picture the effect goldens start from.
inline MeshDocument sampleDocument(MeshBlend blend = MeshBlend::oklab) {
    MeshDocument document =
        evenLattice(3, 3, blend,
                    {RGB::fromHex("#1d3b8f"), RGB::fromHex("#5b2a86"), RGB::fromHex("#e0457b"),
                     RGB::fromHex("#1b9aaa"), RGB::fromHex("#f2f2f2"), RGB::fromHex("#ff9f1c"),
                     RGB::fromHex("#0b132b"), RGB::fromHex("#2ec4b6"), RGB::fromHex("#ffbf69")});
    document.node(1, 1).x = 0.58;
    document.node(1, 1).y = 0.42;
    document.node(1, 1).handles = MeshHandles{{-0.2, 0.05}, {0.2, -0.05}, {0.05, -0.15}, {-0.05, 0.15}};
    document.backdrop = SolidBackdrop{RGB::fromHex("#202020")};
    return document;
}

// The sharpest bend of a picture within columns [left, right) and rows [top, bottom) (all of it by
// default): the largest second difference of neighbouring pixels along a row or a column, in levels
// of 255. A smooth flow bends gently everywhere; a crease or a hairline shows as a spike.
inline double sharpestBend(const MeshFrame& frame, std::int64_t left = 0, std::int64_t top = 0,
                           std::int64_t right = -1, std::int64_t bottom = -1) {
    right = right < 0 ? frame.width() : right;
    bottom = bottom < 0 ? frame.height() : bottom;
    double sharpest = 0;
    const auto bend = [&](Vec3 before, Vec3 here, Vec3 after) {
        const Vec3 d = before - here * 2 + after;
        sharpest = std::max({sharpest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    };
    for (std::int64_t y = std::max<std::int64_t>(top, 1); y < std::min(bottom, frame.height() - 1); ++y) {
        for (std::int64_t x = std::max<std::int64_t>(left, 1); x < std::min(right, frame.width() - 1); ++x) {
            bend(frame.pixel(x - 1, y), frame.pixel(x, y), frame.pixel(x + 1, y));
            bend(frame.pixel(x, y - 1), frame.pixel(x, y), frame.pixel(x, y + 1));
        }
    }
    return sharpest * 255;
}
