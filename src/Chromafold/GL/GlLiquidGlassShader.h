#pragma once

#include "Chromafold/GL/GLContextThread.h"
#include "Chromafold/GpuLiquidGlassShader.h"

#include <memory>

// The liquid-glass shader in GLSL, run on the gradient renderer's GL thread and context: one
// full-screen pass that reads the blurred shape and the backdrop and writes the shaded glass,
// read back into a picture. Absent where the gradient renderer has no context.
class GlLiquidGlassShader final : public GpuLiquidGlassShader {
public:
    // The process-wide shader, or nullptr for the whole run when no context can be made.
    static GlLiquidGlassShader* shared();
    // Makes the glass drawing try the shared shader first. The program calls it once at start-up.
    static void install();

    // Null for a picture larger than the largest texture, or when the pass cannot run.
    QImage shade(const LiquidGlassShaderInput& input) override;

private:
    GlLiquidGlassShader(std::shared_ptr<GLContextThread> thread, int maxTextureSize);
    // On the GL thread.
    bool setUp();
    bool shadeOnGLThread(const LiquidGlassShaderInput& input, const QImage& layer, const QImage& backdrop,
                         QImage& result);

    std::shared_ptr<GLContextThread> m_thread;
    int m_maxTextureSize = 0;
    // GL objects, made on the first pass; a program that does not compile is not tried again.
    bool m_setUpTried = false;
    unsigned int m_program = 0;
    unsigned int m_framebuffer = 0;
    unsigned int m_vertexArray = 0;
};
