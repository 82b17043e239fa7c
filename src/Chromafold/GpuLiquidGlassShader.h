#pragma once

#include <QImage>

// What the liquid-glass shader computes one picture from. All measures are in pixels of the layer.
struct LiquidGlassShaderInput {
    // The glass shape filled and blurred by the edge softness: only its alpha is read. The result
    // has this size. Premultiplied ARGB32.
    QImage layer;
    // The picture beneath the glass, premultiplied ARGB32.
    QImage backdrop;
    // Where a layer position p (pixel centres at +0.5) reads the backdrop: p × scale + offset, in
    // backdrop pixels.
    float backdropScale[2] = {1, 1};
    float backdropOffset[2] = {0, 0};
    // The tint's straight red, green and blue, and its opacity over the backdrop.
    float tint[4] = {1, 1, 1, 0.14f};
    // Softness of the edge: how far the layer is read around a pixel (never farther).
    float edge = 0;
    // How far the backdrop is pulled in at the rim.
    float refraction = 0;
    // Strength and width of the light along the rim.
    float highlight = 0.18f;
    float highlightWidth = 0;
    // Direction toward the light (x right, y down).
    float light[2] = {-0.7071f, -0.7071f};
};

// The seam for a GPU version of the liquid-glass shader, which lives in a library above this one.
// The glass drawing asks the installed provider first and shades on the CPU when there is none or
// when it gives a null picture.
class GpuLiquidGlassShader {
public:
    virtual ~GpuLiquidGlassShader() = default;
    // The shaded glass (premultiplied ARGB32 of the layer's size), not yet cut to the shape; a
    // null picture on failure.
    virtual QImage shade(const LiquidGlassShaderInput& input) = 0;
};

// Returns the process-wide GPU shader, or nullptr when this machine has none. Called from any
// thread, so it must be thread-safe.
using GpuLiquidGlassShaderProvider = GpuLiquidGlassShader* (*)();

// Installs the provider (nullptr removes it). Safe to call from any thread.
void setGpuLiquidGlassShaderProvider(GpuLiquidGlassShaderProvider provider);
GpuLiquidGlassShader* sharedGpuLiquidGlassShader();
