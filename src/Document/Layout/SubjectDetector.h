#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <cstdint>
#include <optional>

// Finds the subject of a screenshot: the part that differs from the plain colour framing it. Works on
// pixels alone, on a copy reduced to at most 2048 pixels on the long side.
struct SubjectDetector {
    struct Subject {
        // The subject's box as fractions of the picture, origin top-left, y down (like a crop).
        QRectF rect;
        // The framing colour, or transparent when the framing is practically transparent.
        QColor background;

        bool operator==(const Subject& other) const = default;
    };

    static std::optional<Subject> detect(const QImage& picture);

    // Scans a buffer of premultiplied RGBA bytes (red, green, blue, alpha; first row on top).
    static std::optional<Subject> scanPixels(const std::uint8_t* pixels, int width, int height,
                                             qsizetype bytesPerLine);
};

// A new picture covering `rect` (pixel coordinates of `picture`, origin top-left, which may reach
// outside it on any side): filled with `fill`, the picture drawn so its pixels keep their places. Keeps
// the source's device pixel ratio. Null when the rectangle has no area or is too large.
QImage extendedCanvas(const QImage& picture, const QRectF& rect, const QColor& fill);
