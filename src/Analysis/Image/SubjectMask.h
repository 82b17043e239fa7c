#pragma once

#include <cstdint>
#include <vector>

// Alpha below this is backdrop whatever the pixel's colour.
inline constexpr int backdropAlpha = 8;

// How much of each pixel belongs to the subject, 0 (backdrop) to 255 (subject), row by row.
struct SubjectMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;

    std::int64_t subjectPixels() const {
        std::int64_t count = 0;
        for (const std::uint8_t value : coverage) {
            count += value > 0 ? 1 : 0;
        }
        return count;
    }
};
