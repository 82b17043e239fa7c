/*
 * Renders successive frames of one document while redoing as little as it can. A frame is built in
 * three stages, each starting from the one before: the surface without effects, the leading
 * effects unchanged since the last frame, and the remaining effects. The first two are cached with
 * the document they were made from and are reused while document and size match. All of this state
 * is touched in jobs on the renderer's GL thread, and a failed frame drops it.
 */
#include "Chromafold/GL/GLFunctions.h"
#include "Chromafold/GL/GLMeshRenderer.h"
#include "Chromafold/GL/GLShaderCompile.h"

namespace {

// Takes the half-open range [first, end), which must lie within the effects. The range 0, 0 leaves
// the surface alone, which makes it the key for comparing surfaces.
MeshDocument withEffects(const MeshDocument& document, std::size_t first, std::size_t end) {
    MeshDocument part = document;
    part.effects.assign(document.effects.begin() + std::ptrdiff_t(first),
                        document.effects.begin() + std::ptrdiff_t(end));
    return part;
}

} // namespace

GLMeshRenderer::LiveSession::LiveSession(GLMeshRenderer& renderer)
    : m_renderer(renderer), m_thread(renderer.pin()) {}

GLMeshRenderer::LiveSession::~LiveSession() = default;

// False without a thread. The log pointer is set only while the frame is drawn, so passes drawn
// outside it are not recorded here. presenting runs in the same job, after the target is finished.
bool GLMeshRenderer::LiveSession::render(const MeshDocument& document, const MeshTextureRef& target,
                                         const std::function<void()>& presenting) {
    bool rendered = false;
    const bool ran = m_thread && m_thread->run([&] {
        m_lastFramePasses.clear();
        m_renderer.m_passLog = &m_lastFramePasses;
        rendered = renderOnGLThread(document, target);
        m_renderer.m_passLog = nullptr;
        if (!rendered) {
            // A failed frame may have rebuilt cache entries whose passes never ran.
            forget();
        } else if (presenting) {
            presenting();
        }
    });
    return ran && rendered;
}

bool GLMeshRenderer::LiveSession::renderOnGLThread(const MeshDocument& document,
                                                   const MeshTextureRef& target) {
    clearGLErrors();
    if (!target || !document.isWithinModel()) {
        return false;
    }
    const int width = target->width;
    const int height = target->height;
    const MeshDocument base = withEffects(document, 0, 0);

    // The surface, unless the cached one is of the same document at the same size.
    if (!(m_surfaceDocument && *m_surfaceDocument == base && m_surfaceTexture &&
          m_surfaceTexture->width == width && m_surfaceTexture->height == height)) {
        std::vector<MeshTextureRef> taken;
        MeshTextureRef surface = m_renderer.encodeEffectChain(base, width, height, taken, {}, nullptr, {});
        if (!surface) {
            return false;
        }
        m_surfaceTexture = std::move(surface);
        m_surfaceDocument = base;
        // The cached prefix was drawn over the old surface.
        m_prefix.reset();
    }

    // The leading effects that did not change since the last frame.
    std::size_t k = 0;
    // With effects A, B, C before and A, B, D now, k is 2: A and B form the prefix and D is the
    // rest. If the next frame has A, B, E, the prefix is found again and only E is drawn. On a
    // first frame k is 0.
    if (m_previous && withEffects(*m_previous, 0, 0) == base) {
        const std::vector<MeshEffect>& before = m_previous->effects;
        while (k < before.size() && k < document.effects.size() && before[k] == document.effects[k]) {
            ++k;
        }
    }
    const MeshDocument prefixDocument = withEffects(document, 0, k);
    if (!(m_prefix && *m_prefix == prefixDocument && m_prefixTexture && m_prefixTexture->width == width &&
          m_prefixTexture->height == height)) {
        std::vector<MeshTextureRef> taken;
        MeshTextureRef result = m_renderer.encodeEffectChain(prefixDocument, width, height, taken,
                                                             m_prefixTextures, m_surfaceTexture, {});
        if (!result) {
            return false;
        }
        // The cache is replaced only once the chain has succeeded, and the key last.
        m_prefixTextures = std::move(taken);
        m_prefixTexture = std::move(result);
        m_prefix = prefixDocument;
    }

    // The effects after that run, from the cached result.
    const MeshDocument restDocument = withEffects(document, k, document.effects.size());
    std::vector<MeshTextureRef> taken;
    ChainOutput output;
    // The chain is offered the target for its last pass; whether it used it shows in the returned
    // texture, which decides on the pack pass below.
    if (m_lastPassIntoTarget) {
        output.target = target;
    }
    const MeshTextureRef result =
        m_renderer.encodeEffectChain(restDocument, width, height, taken, m_textures, m_prefixTexture, output);
    if (!result) {
        return false;
    }
    // Recorded before the pack pass. Should that fail, render() calls forget() and this goes too.
    m_previous = document;
    m_textures = std::move(taken);
    if (result != target) {
        // The result is in some other texture, so one more pass writes it into the target, with a
        // program made for the target's format.
        const GLuint pack = m_renderer.pipeline("packFragment", target->format);
        if (pack == 0 || !m_renderer.drawPass(pack, "packFragment", {}, result.get(), *target)) {
            return false;
        }
    }
    // The frame is complete before anyone shows the target, from this context or a shared one.
    glFinish();
    return glGetError() == GL_NO_ERROR;
}

void GLMeshRenderer::LiveSession::releaseResources() {
    if (m_thread) {
        // The textures are let go on the GL thread, where they were made.
        m_thread->run([this] { forget(); });
    }
}

// Must run on the GL thread. With the keys and m_previous gone, the next frame draws all three
// stages anew.
void GLMeshRenderer::LiveSession::forget() {
    m_renderer.detachTarget();
    m_textures.clear();
    m_surfaceDocument.reset();
    m_surfaceTexture.reset();
    m_prefixTextures.clear();
    m_prefix.reset();
    m_prefixTexture.reset();
    m_previous.reset();
    m_renderer.letGoOfLastDraw();
}

std::vector<std::string> GLMeshRenderer::LiveSession::lastFramePasses() const {
    std::vector<std::string> passes;
    if (m_thread) {
        // Copied on the GL thread because render() rewrites the list there.
        m_thread->run([&] { passes = m_lastFramePasses; });
    }
    return passes;
}
