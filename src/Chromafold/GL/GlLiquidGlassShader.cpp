/*
 * Runs the glass pass on the GPU: two pictures go up as textures, one triangle is drawn into a
 * third, and the result is read back into a QImage. shade() checks and converts the pictures on
 * the calling thread, then hands shadeOnGLThread() to the renderer's context thread and uses its
 * result. The program, framebuffer and vertex array are made by setUp() on the first pass and
 * kept, while the textures live for a single call.
 */
#include "Chromafold/GL/GlLiquidGlassShader.h"

#include "Chromafold/GL/GLFunctions.h"
#include "Chromafold/GL/GLLog.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/GL/GLShaderCompile.h"
#include "Chromafold/GL/GLTexture.h"

#include <array>

namespace {

// Only the alignment is set, so the context's unpack row length must be 0. The 32-bit rows have no
// padding, which lets the width serve as the row length.
GLuint uploadTexture(const QImage& picture) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Premultiplied ARGB32 is one 32-bit word per pixel, which BGRA with reversed bytes reads.
    return createGLTexture(GL_RGBA8, picture.width(), picture.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                           picture.constBits());
}

} // namespace

// The static is initialised once, even with several threads calling, and a null result is kept
// like any other. The instance is never deleted.
GlLiquidGlassShader* GlLiquidGlassShader::shared() {
    static GlLiquidGlassShader* const instance = []() -> GlLiquidGlassShader* {
        GLMeshRenderer* renderer = GLMeshRenderer::shared();
        if (renderer == nullptr) {
            return nullptr;
        }
        return new GlLiquidGlassShader(renderer->contextThread(), renderer->maxTextureSize());
    }();
    return instance;
}

void GlLiquidGlassShader::install() {
    // The lambda looks the shader up when it is called, so installing does not itself make the
    // renderer.
    setGpuLiquidGlassShaderProvider([]() -> GpuLiquidGlassShader* { return GlLiquidGlassShader::shared(); });
}

GlLiquidGlassShader::GlLiquidGlassShader(std::shared_ptr<GLContextThread> thread, int maxTextureSize)
    : m_thread(std::move(thread)), m_maxTextureSize(maxTextureSize) {}

bool GlLiquidGlassShader::setUp() {
    if (m_setUpTried) {
        return m_program != 0;
    }
    m_setUpTried = true;
    // The temporary byte array lives until the end of the full expression, so its pointer stays
    // valid through the compile.
    const GLuint vertex =
        compileGLShader(GL_VERTEX_SHADER, shaderResource("LiquidGlass.vert").constData(), "glass vertex");
    // With no vertex stage the fragment stage is skipped; both names may then be 0, which
    // glDeleteShader ignores.
    const GLuint fragment =
        vertex != 0 ? compileGLShader(GL_FRAGMENT_SHADER, shaderResource("LiquidGlass.frag").constData(),
                                      "glass fragment")
                    : 0;
    if (fragment != 0) {
        m_program = linkGLProgram(vertex, fragment, "glass");
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (m_program != 0) {
        glGenFramebuffers(1, &m_framebuffer);
        glGenVertexArrays(1, &m_vertexArray);
    }
    return m_program != 0 && glGetError() == GL_NO_ERROR;
}

QImage GlLiquidGlassShader::shade(const LiquidGlassShaderInput& input) {
    const auto fits = [this](const QImage& picture) {
        return !picture.isNull() && picture.width() <= m_maxTextureSize &&
               picture.height() <= m_maxTextureSize;
    };
    // Checked before anything is converted or sent to the GL thread. Each side is tested on its
    // own against the limit.
    if (!fits(input.layer) || !fits(input.backdrop)) {
        return {};
    }
    // Both pictures take the one format that uploadTexture() describes to GL.
    const QImage layer = input.layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage backdrop = input.backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The glass has the layer's size; the backdrop may differ. A failed allocation leaves a null
    // image.
    QImage result(layer.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        return {};
    }
    bool shaded = false;
    // The job captures locals by reference, so run() must not return while it is still going. It
    // writes straight into result's pixels.
    const bool ran = m_thread->run([&] { shaded = shadeOnGLThread(input, layer, backdrop, result); });
    return ran && shaded ? result : QImage();
}

bool GlLiquidGlassShader::shadeOnGLThread(const LiquidGlassShaderInput& in, const QImage& layer,
                                          const QImage& backdrop, QImage& result) {
    clearGLErrors();
    if (!setUp()) {
        return false;
    }
    // The order fixes the units: the layer goes to 0 and the backdrop to 1, as the sampler
    // uniforms below say.
    const std::array<GLuint, 2> textures{uploadTexture(layer), uploadTexture(backdrop)};
    const GLuint target = createGLTexture(GL_RGBA8, result.width(), result.height(), GL_BGRA,
                                          GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);

    bool ok = false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    // An incomplete framebuffer skips the drawing but still reaches the clean-up at the end, so
    // the three textures are freed either way.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, result.width(), result.height());
        glUseProgram(m_program);
        const auto uniform = [this](const char* name) { return glGetUniformLocation(m_program, name); };
        glUniform1i(uniform("layer"), 0);
        glUniform1i(uniform("backdrop"), 1);
        glUniform2f(uniform("layerSize"), float(layer.width()), float(layer.height()));
        glUniform2f(uniform("backdropSize"), float(backdrop.width()), float(backdrop.height()));
        glUniform2f(uniform("backdropScale"), in.backdropScale[0], in.backdropScale[1]);
        glUniform2f(uniform("backdropOffset"), in.backdropOffset[0], in.backdropOffset[1]);
        glUniform4f(uniform("tint"), in.tint[0], in.tint[1], in.tint[2], in.tint[3]);
        glUniform1f(uniform("edge"), in.edge);
        glUniform1f(uniform("refraction"), in.refraction);
        glUniform1f(uniform("highlight"), in.highlight);
        glUniform1f(uniform("highlightWidth"), in.highlightWidth);
        glUniform2f(uniform("light"), in.light[0], in.light[1]);
        for (GLuint unit = 0; unit < 2; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, textures[unit]);
            // Without a sampler object the filter and clamping set by createGLTexture() apply.
            glBindSampler(unit, 0);
        }
        glBindVertexArray(m_vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        // This format and type match ARGB32 words, so no conversion follows. Rows are stored as
        // the framebuffer has them, y = 0 first, with no mirroring.
        glReadPixels(0, 0, result.width(), result.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     result.bits());
        // Counts 1, then 0, which leaves unit 0 active. The test comes before the decrement
        // because the unsigned counter never goes below zero.
        for (GLuint unit = 2; unit-- > 0;) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        const GLenum error = glGetError();
        ok = error == GL_NO_ERROR;
        if (!ok) {
            qCInfo(chromafoldGL) << "GL error" << Qt::hex << error << "in the glass pass";
        }
    } else {
        qCInfo(chromafoldGL) << "framebuffer incomplete for the glass pass";
    }
    // The framebuffer is kept for the next pass, so it must not hold on to a texture that is about
    // to be deleted.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glDeleteTextures(1, &target);
    glDeleteTextures(2, textures.data());
    return ok;
}
