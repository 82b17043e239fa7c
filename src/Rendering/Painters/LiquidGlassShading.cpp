/*
 * Shades a glass pane pixel by pixel, on an installed GPU shader if that works and otherwise on
 * the CPU. For each pixel, the slope of the blurred layer's alpha gives a direction pointing
 * inward from the rim. That direction shifts where the backdrop is read, and later decides how
 * much shine or shade the rim gets. Frosted backdrop, tint, shade and shine are applied in that
 * order, in premultiplied colour.
 */
#include "Rendering/Painters/LiquidGlassShading.h"

#include "Chromafold/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Rgba = std::array<float, 4>;

// Bilinear reads with the edges clamped, as a GPU's linear, clamped sampler reads: texel centres
// at +0.5.
class PictureSampler {
public:
    // The 32-bit read in texel and the mixing in sample both count on this format: with
    // premultiplied values a fully transparent neighbour adds no colour of its own.
    explicit PictureSampler(const QImage& picture)
        : m_picture(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

    // A read at a texel's centre returns that texel unchanged: x = 2.5 gives u = 2 and a weight of
    // 0. At x = 2.25, u is 1.75, so column 1 counts a quarter and column 2 three quarters.
    Rgba sample(float x, float y) const {
        const float u = x - 0.5f;
        const float v = y - 0.5f;
        const float fu = std::floor(u);
        const float fv = std::floor(v);
        const float a = u - fu;
        const float b = v - fv;
        const int x0 = clampColumn(int(fu));
        const int x1 = clampColumn(int(fu) + 1);
        const int y0 = clampRow(int(fv));
        const int y1 = clampRow(int(fv) + 1);
        const Rgba p00 = texel(x0, y0), p10 = texel(x1, y0), p01 = texel(x0, y1), p11 = texel(x1, y1);
        Rgba result;
        for (int c = 0; c < 4; ++c) {
            const float top = p00[c] + (p10[c] - p00[c]) * a;
            const float bottom = p01[c] + (p11[c] - p01[c]) * a;
            result[c] = top + (bottom - top) * b;
        }
        return result;
    }

    float alpha(float x, float y) const { return sample(x, y)[3]; }

private:
    // Needs a picture at least one pixel wide, since std::clamp requires an upper bound no lower
    // than its lower one.
    int clampColumn(int x) const { return std::clamp(x, 0, m_picture.width() - 1); }
    int clampRow(int y) const { return std::clamp(y, 0, m_picture.height() - 1); }
    Rgba texel(int x, int y) const {
        const QRgb pixel = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y))[x];
        return {qRed(pixel) / 255.0f, qGreen(pixel) / 255.0f, qBlue(pixel) / 255.0f, qAlpha(pixel) / 255.0f};
    }

    QImage m_picture;
};

// The two edges must differ, or this divides by zero; the caller tests highlightWidth first.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

int toByte(float value) {
    return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

QImage shadeLiquidGlassOnCpu(const LiquidGlassShaderInput& in) {
    if (in.layer.isNull() || in.backdrop.isNull()) {
        return {};
    }
    const PictureSampler layer(in.layer);
    const PictureSampler backdrop(in.backdrop);
    QImage result(in.layer.size(), QImage::Format_ARGB32_Premultiplied);
    const float edge = std::max(0.0f, in.edge);
    const float frost = 0.35f * edge;
    parallelRows(result.height(), [&](std::int64_t first, std::int64_t end) {
        for (std::int64_t row = first; row < end; ++row) {
            auto* line = reinterpret_cast<QRgb*>(result.scanLine(int(row)));
            for (int column = 0; column < result.width(); ++column) {
                const float px = float(column) + 0.5f;
                const float py = float(row) + 0.5f;
                const float a = layer.alpha(px, py);
                // The rim's inward direction, from the slope of the blurred shape, read at most
                // `edge` away; its length says how close the pixel is to the rim.
                float nx = 0;
                float ny = 0;
                // With an edge of 0 the slope would divide by zero; the direction stays (0, 0)
                // instead, which also turns off bending, shine and shade.
                if (edge > 0) {
                    const float h = 0.5f * edge;
                    // As 2 * h equals edge, this comes to the plain alpha difference across the
                    // pixel: 0.2 on the left and 0.8 on the right give nx = 0.6, pointing right,
                    // into the shape.
                    nx = (layer.alpha(px + h, py) - layer.alpha(px - h, py)) / (2 * h) * edge;
                    ny = (layer.alpha(px, py + h) - layer.alpha(px, py - h)) / (2 * h) * edge;
                    const float length = std::hypot(nx, ny);
                    if (length > 1) {
                        nx /= length;
                        ny /= length;
                    }
                }
                // The backdrop, pulled in at the rim and frosted by four more reads around it.
                const float sx = (px + nx * in.refraction) * in.backdropScale[0] + in.backdropOffset[0];
                // The shift is in layer pixels, so it is added before the scaling to backdrop
                // pixels: ny = 0.6 with a refraction of 18 moves the read 10.8 layer pixels.
                const float sy = (py + ny * in.refraction) * in.backdropScale[1] + in.backdropOffset[1];
                const float fx = frost * in.backdropScale[0];
                const float fy = frost * in.backdropScale[1];
                const Rgba centre = backdrop.sample(sx, sy);
                const Rgba s1 = backdrop.sample(sx - fx, sy - fy);
                const Rgba s2 = backdrop.sample(sx + fx, sy - fy);
                const Rgba s3 = backdrop.sample(sx - fx, sy + fy);
                const Rgba s4 = backdrop.sample(sx + fx, sy + fy);
                Rgba color;
                for (int c = 0; c < 4; ++c) {
                    // The weights add up to 1 (0.4 + 4 * 0.15), so an even backdrop keeps its
                    // colour.
                    color[c] = 0.4f * centre[c] + 0.15f * (s1[c] + s2[c] + s3[c] + s4[c]);
                }
                // The tint over it.
                const float ta = in.tint[3];
                for (int c = 0; c < 3; ++c) {
                    color[c] = color[c] * (1 - ta) + in.tint[c] * ta;
                }
                color[3] = color[3] * (1 - ta) + ta;
                // Light and shade in a band along the rim: depth from the rim estimated from the
                // blurred shape (half alpha on the rim, full alpha an edge's width inside).
                const float depth = std::clamp((a - 0.5f) * 2 * edge, 0.0f, edge);
                // Alpha 0.5 or less gives depth 0 and a full band. Alpha 0.75 gives half of edge,
                // already past a highlightWidth of 0.45 * edge, so the band is 0 there.
                const float band =
                    edge > 0 && in.highlightWidth > 0 ? 1 - smoothstep(0, in.highlightWidth, depth) : 0.0f;
                const float length = std::hypot(nx, ny);
                float facing = 0;
                float away = 0;
                if (length > 1e-4f) {
                    // The minus sign turns the inward direction outward, so toward is positive
                    // where the rim faces along in.light.
                    const float toward = -(nx * in.light[0] + ny * in.light[1]) / length;
                    facing = std::max(0.0f, toward);
                    away = std::max(0.0f, -toward);
                }
                const float rim = std::min(1.0f, 2 * length);
                const float shine =
                    std::clamp(band * rim * in.highlight * (1.0f + 4.0f * facing), 0.0f, 1.0f);
                const float shade = std::clamp(band * rim * in.highlight * 1.5f * away, 0.0f, 1.0f);
                for (int c = 0; c < 3; ++c) {
                    color[c] *= 1 - shade;
                }
                // Shine is white laid over alpha as well, so it makes the pane more opaque, while
                // shade above darkens the colours and leaves alpha alone.
                for (int c = 0; c < 4; ++c) {
                    color[c] = color[c] * (1 - shine) + shine;
                }
                // A premultiplied colour may not exceed its alpha, hence the cap on each channel
                // after rounding.
                const int alpha = toByte(color[3]);
                line[column] = qRgba(std::min(toByte(color[0]), alpha), std::min(toByte(color[1]), alpha),
                                     std::min(toByte(color[2]), alpha), alpha);
            }
        }
    });
    return result;
}

QImage shadeLiquidGlass(const LiquidGlassShaderInput& input) {
    if (input.layer.isNull() || input.backdrop.isNull()) {
        return {};
    }
    if (GpuLiquidGlassShader* gpu = sharedGpuLiquidGlassShader()) {
        QImage shaded = gpu->shade(input);
        // paintLiquidGlass masks the result with a shape of the layer's size, so a picture of
        // another size is dropped in favour of the CPU version.
        if (!shaded.isNull() && shaded.size() == input.layer.size()) {
            return shaded;
        }
    }
    return shadeLiquidGlassOnCpu(input);
}
