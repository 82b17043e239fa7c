#pragma once

#include "Chromafold/ParallelRows.h"
#include "Chromafold/UninitializedAllocator.h"
#include "Chromafold/Vector.h"

#include <QImage>
#include <cstdint>
#include <vector>

// A CPU picture: r, g, b floats per pixel (sRGB, nominally 0...1), rows from the top. Arithmetic
// on it is done in doubles; the floats only store.
//
// The values live in buffers that a dropped frame hands back to a pool of the process, so that
// render after render (and pass after pass) writes into memory already mapped rather than into
// fresh pages. The pool keeps at most poolLimit() bytes.
class MeshFrame {
public:
    // For frames whose every value is written before it is read.
    enum Uninitialized { uninitialized };

    // The values, r, g, b per pixel; growing them leaves the new values unset.
    using Values = std::vector<float, UninitializedAllocator<float>>;

    MeshFrame() = default;
    // Every value 0. The size must be allowed (isAllowedSize).
    MeshFrame(std::int64_t width, std::int64_t height);
    // Values left as they are in whatever buffer it gets.
    MeshFrame(std::int64_t width, std::int64_t height, Uninitialized);
    MeshFrame(const MeshFrame& other);
    MeshFrame(MeshFrame&& other) noexcept;
    MeshFrame& operator=(const MeshFrame& other);
    MeshFrame& operator=(MeshFrame&& other) noexcept;
    ~MeshFrame();

    // Bytes of buffers the pool may keep (0 keeps none: a one-shot render gains nothing from it);
    // lowering it frees what is over.
    static void setPoolLimit(std::size_t bytes);
    static std::size_t poolLimit();
    // Frees every buffer the pool holds.
    static void emptyPool();
    // Frees every buffer but the `count` most recently returned ones that frames of width x height
    // take: what the next renders at that size need, once work has stopped.
    static void trimPool(std::int64_t width, std::int64_t height, std::size_t count);
    // Bytes of the buffers the pool holds now.
    static std::size_t pooledBytes();

    // Sizes whose frame can be made: not negative, and at most maxPixelCount pixels.
    static bool isAllowedSize(std::int64_t width, std::int64_t height);
    // 12 bytes a pixel: about 800 MB for a frame of this size.
    static constexpr std::int64_t maxPixelCount = std::int64_t(8192) * 8192;

    std::int64_t width() const { return m_width; }
    std::int64_t height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    const Values& data() const { return m_data; }
    Values& data() { return m_data; }

    Vec3 pixel(std::int64_t x, std::int64_t y) const {
        const float* p = &m_data[std::size_t((y * m_width + x) * 3)];
        return {p[0], p[1], p[2]};
    }
    void setPixel(std::int64_t x, std::int64_t y, Vec3 color) {
        float* p = &m_data[std::size_t((y * m_width + x) * 3)];
        p[0] = float(color.x);
        p[1] = float(color.y);
        p[2] = float(color.z);
    }

    // Bilinear sample at uv (u right, v up, pixel centres at ((x + 0.5) / W, 1 - (y + 0.5) / H)),
    // clamped to the edges; a NaN coordinate counts as 0.
    Vec3 sample(Vec2 uv) const {
        const double u = std::min(uv.x > 0 ? uv.x : 0.0, 1.0);
        const double v = std::min(uv.y > 0 ? uv.y : 0.0, 1.0);
        const double x = u * double(m_width) - 0.5;
        const double y = (1 - v) * double(m_height) - 0.5;
        const double fx0 = std::floor(x);
        const double fy0 = std::floor(y);
        const double fx = x - fx0;
        const double fy = y - fy0;
        const std::int64_t x0 = std::int64_t(fx0);
        const std::int64_t y0 = std::int64_t(fy0);
        const std::int64_t xa = std::clamp<std::int64_t>(x0, 0, m_width - 1);
        const std::int64_t xb = std::clamp<std::int64_t>(x0 + 1, 0, m_width - 1);
        const std::int64_t ya = std::clamp<std::int64_t>(y0, 0, m_height - 1);
        const std::int64_t yb = std::clamp<std::int64_t>(y0 + 1, 0, m_height - 1);
        return pixel(xa, ya) * ((1 - fx) * (1 - fy)) + pixel(xb, ya) * (fx * (1 - fy)) +
               pixel(xa, yb) * ((1 - fx) * fy) + pixel(xb, yb) * (fx * fy);
    }

    // A new frame whose pixel (x, y) is f(x, y, *this); rows run in parallel.
    template <typename F> MeshFrame mapped(F&& f) const {
        MeshFrame result(m_width, m_height, uninitialized);
        parallelRows(m_height, [&](std::int64_t first, std::int64_t end) {
            for (std::int64_t y = first; y < end; ++y) {
                for (std::int64_t x = 0; x < m_width; ++x) {
                    result.setPixel(x, y, f(x, y, *this));
                }
            }
        });
        return result;
    }

    // An 8-bit sRGB image (RGBX8888): each channel round(f x 255), halves away from zero, then
    // limited to 0...255 (NaN gives 0). A null image for an empty frame.
    QImage toImage() const;

    // Every pixel (x, y) replaced by f(x, y, pixel) in place; rows run in parallel.
    template <typename F> void transform(F&& f) {
        parallelRows(m_height, [&](std::int64_t first, std::int64_t end) {
            for (std::int64_t y = first; y < end; ++y) {
                for (std::int64_t x = 0; x < m_width; ++x) {
                    setPixel(x, y, f(x, y, pixel(x, y)));
                }
            }
        });
    }

private:
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
    Values m_data;
};
