#include "Chromafold/GL/GlLiquidGlassShader.h"

#include "Chromafold/GL/GLFunctions.h"
#include "Chromafold/GL/GLLog.h"
#include "Chromafold/GL/GLShaderCompile.h"
#include "Chromafold/GL/GLTexture.h"
#include "Chromafold/GL/MetalMeshRenderer.h"

#include <array>

namespace {

// The same maths as the CPU version (shadeLiquidGlassOnCpu): keep the two in step. Every picture
// is uploaded top row first and read back the same way, so window y grows downwards here.
constexpr const char* vertexSource = R"(#version 330 core
void main() {
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

constexpr const char* fragmentSource = R"(#version 330 core
out vec4 fragColor;
uniform sampler2D layer;
uniform sampler2D backdrop;
uniform vec2 layerSize;
uniform vec2 backdropSize;
uniform vec2 backdropScale;
uniform vec2 backdropOffset;
uniform vec4 tint;
uniform float edge;
uniform float refraction;
uniform float highlight;
uniform float highlightWidth;
uniform vec2 light;

float alphaAt(vec2 p) { return texture(layer, p / layerSize).a; }
vec4 backdropAt(vec2 q) { return texture(backdrop, q / backdropSize); }

void main() {
    vec2 p = gl_FragCoord.xy;
    float a = alphaAt(p);
    vec2 n = vec2(0.0);
    if (edge > 0.0) {
        float h = 0.5 * edge;
        n = vec2(alphaAt(p + vec2(h, 0.0)) - alphaAt(p - vec2(h, 0.0)),
                 alphaAt(p + vec2(0.0, h)) - alphaAt(p - vec2(0.0, h))) / (2.0 * h) * edge;
        float l = length(n);
        if (l > 1.0) {
            n /= l;
        }
    }
    vec2 s = (p + n * refraction) * backdropScale + backdropOffset;
    vec2 f = 0.35 * edge * backdropScale;
    vec4 color = 0.4 * backdropAt(s) + 0.15 * (backdropAt(s + vec2(-f.x, -f.y)) + backdropAt(s + vec2(f.x, -f.y)) +
                                               backdropAt(s + vec2(-f.x, f.y)) + backdropAt(s + vec2(f.x, f.y)));
    color = vec4(color.rgb * (1.0 - tint.a) + tint.rgb * tint.a, color.a * (1.0 - tint.a) + tint.a);
    float depth = clamp((a - 0.5) * 2.0 * edge, 0.0, edge);
    float band = 0.0;
    if (edge > 0.0) {
        band = highlightWidth > 0.0 ? 1.0 - smoothstep(0.0, highlightWidth, depth) : 0.0;
    }
    float l = length(n);
    float facing = 0.0;
    float away = 0.0;
    if (l > 1e-4) {
        float toward = -dot(n, light) / l;
        facing = max(0.0, toward);
        away = max(0.0, -toward);
    }
    float rim = min(1.0, 2.0 * l);
    float shine = clamp(band * rim * highlight * (1.0 + 4.0 * facing), 0.0, 1.0);
    float shade = clamp(band * rim * highlight * 1.5 * away, 0.0, 1.0);
    color.rgb *= 1.0 - shade;
    color = color * (1.0 - shine) + vec4(shine);
    color = clamp(color, 0.0, 1.0);
    fragColor = vec4(min(color.rgb, vec3(color.a)), color.a);
}
)";

GLuint uploadTexture(const QImage& picture) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Premultiplied ARGB32 is one 32-bit word per pixel, which BGRA with reversed bytes reads.
    return createGLTexture(GL_RGBA8, picture.width(), picture.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                           picture.constBits());
}

} // namespace

GlLiquidGlassShader* GlLiquidGlassShader::shared() {
    static GlLiquidGlassShader* const instance = []() -> GlLiquidGlassShader* {
        MetalMeshRenderer* renderer = MetalMeshRenderer::shared();
        if (renderer == nullptr) {
            return nullptr;
        }
        return new GlLiquidGlassShader(renderer->contextThread(), renderer->maxTextureSize());
    }();
    return instance;
}

void GlLiquidGlassShader::install() {
    setGpuLiquidGlassShaderProvider([]() -> GpuLiquidGlassShader* { return GlLiquidGlassShader::shared(); });
}

GlLiquidGlassShader::GlLiquidGlassShader(std::shared_ptr<GLContextThread> thread, int maxTextureSize)
    : m_thread(std::move(thread)), m_maxTextureSize(maxTextureSize) {}

bool GlLiquidGlassShader::setUp() {
    if (m_setUpTried) {
        return m_program != 0;
    }
    m_setUpTried = true;
    const GLuint vertex = compileGLShader(GL_VERTEX_SHADER, vertexSource, "glass vertex");
    const GLuint fragment =
        vertex != 0 ? compileGLShader(GL_FRAGMENT_SHADER, fragmentSource, "glass fragment") : 0;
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
    if (!fits(input.layer) || !fits(input.backdrop)) {
        return {};
    }
    const QImage layer = input.layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage backdrop = input.backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(layer.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        return {};
    }
    bool shaded = false;
    const bool ran = m_thread->run([&] { shaded = shadeOnGLThread(input, layer, backdrop, result); });
    return ran && shaded ? result : QImage();
}

bool GlLiquidGlassShader::shadeOnGLThread(const LiquidGlassShaderInput& in, const QImage& layer,
                                          const QImage& backdrop, QImage& result) {
    clearGLErrors();
    if (!setUp()) {
        return false;
    }
    const std::array<GLuint, 2> textures{uploadTexture(layer), uploadTexture(backdrop)};
    const GLuint target = createGLTexture(GL_RGBA8, result.width(), result.height(), GL_BGRA,
                                          GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);

    bool ok = false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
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
            glBindSampler(unit, 0);
        }
        glBindVertexArray(m_vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glReadPixels(0, 0, result.width(), result.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     result.bits());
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
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glDeleteTextures(1, &target);
    glDeleteTextures(2, textures.data());
    return ok;
}
