/*
 * Draws a texture, with an optional picture over it, into a native window from the renderer's GL
 * thread. What the threads share sits under m_mutex: surface, expose and resize events settle
 * whether the window can be drawn and at what pixel size, and the setters leave the source
 * rectangle and the overlay for the next draw. present() and grab() both go through draw(), which
 * moves the current context here, builds the program on first use, uploads a changed overlay and
 * draws, then swaps or reads back. leave() takes the context away again before the native surface
 * goes.
 */
#include "Chromafold/GL/GLPresentWindow.h"

#include "Chromafold/GL/GLContextThread.h"
#include "Chromafold/GL/GLShaderCompile.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <utility>

namespace {

// One triangle covers the window without a vertex buffer: IDs 0, 1 and 2 give corners (0,0), (2,0)
// and (0,2), so clip positions (-1,-1), (3,-1) and (-1,3). What lies outside the window is
// clipped, and place runs from 0 to 1 across the visible part.
const char* vertexSource = R"(#version 330 core
out vec2 place;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    // Textures keep their top row first, the window its bottom row.
    place = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The overlay is premultiplied: it covers the texture as a painter's source-over does.
const char* fragmentSource = R"(#version 330 core
in vec2 place;
out vec4 colour;
uniform sampler2D picture;
uniform sampler2D overlay;
uniform vec4 source;
uniform bool hasOverlay;
void main() {
    vec3 shown = texture(picture, source.xy + place * source.zw).rgb;
    if (hasOverlay) {
        vec4 front = texture(overlay, place);
        shown = front.rgb + (1.0 - front.a) * shown;
    }
    colour = vec4(shown, 1.0);
}
)";

} // namespace

GLPresentWindow::GLPresentWindow() {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(GLContextThread::contextFormat());
    setFlag(Qt::WindowTransparentForInput);
}

// Left to QWindow's own destructor, the surface event would no longer reach this class's event(),
// and m_mutex and runOnGLThread would already be gone.
GLPresentWindow::~GLPresentWindow() {
    // While this class's event() still runs: the GL thread lets go of the native surface first.
    destroy();
}

bool GLPresentWindow::canPresent(const QString& contextApi) {
    // Child windows of the platforms where the context is made through Qt.
    const QString platform = QGuiApplication::platformName();
    // The prefix also takes in platform names that extend it, such as wayland-egl.
    const bool nativeChildWindows =
        platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return nativeChildWindows && contextApi == QLatin1String("Qt");
}

bool GLPresentWindow::event(QEvent* event) {
    if (event->type() == QEvent::PlatformSurface) {
        const auto type = static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType();
        {
            // Waits for a frame being drawn: the GL thread never draws into a surface that is gone.
            const std::lock_guard lock(m_mutex);
            m_hasSurface = type == QPlatformSurfaceEvent::SurfaceCreated;
            // isExposed() alone is not enough, since it may still be true while the surface is
            // about to be destroyed.
            m_drawable = m_hasSurface && isExposed();
        }
        // The lock is released by now: this call waits for the GL thread, and a draw queued there
        // needs m_mutex, so waiting with it held would deadlock.
        if (type == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed && runOnGLThread) {
            runOnGLThread([this] { leave(); });
        }
    }
    return QWindow::event(event);
}

void GLPresentWindow::exposeEvent(QExposeEvent*) {
    followSurface();
}

void GLPresentWindow::resizeEvent(QResizeEvent*) {
    followSurface();
}

void GLPresentWindow::followSurface() {
    bool drawable = false;
    {
        const std::lock_guard lock(m_mutex);
        m_drawable = m_hasSurface && isExposed();
        // In device pixels, as glViewport needs: 800 x 600 at a ratio of 1.5 becomes 1200 x 900.
        m_pixelSize = size() * devicePixelRatio();
        drawable = m_drawable;
    }
    // Called outside the lock, so that a callback which leads to a draw does not wait on a mutex
    // its caller holds.
    if (drawable && onNeedsFrame) {
        onNeedsFrame();
    }
}

bool GLPresentWindow::present(const MeshTexture& texture) {
    return draw(texture, nullptr);
}

QImage GLPresentWindow::grab(const MeshTexture& texture) {
    QImage picture;
    return draw(texture, &picture) ? picture : QImage();
}

// Neither this nor setOverlay() asks for a frame: the change shows at the next draw.
void GLPresentWindow::setSourceRect(const QRectF& fractions) {
    const std::lock_guard lock(m_mutex);
    m_source = fractions;
}

void GLPresentWindow::setOverlay(const QImage& picture) {
    // Converted before the lock is taken, so that a large picture does not hold up a frame being
    // drawn.
    QImage copy = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::lock_guard lock(m_mutex);
    m_overlay = std::move(copy);
    m_overlayChanged = true;
}

// Needs the context current. After a failure m_program stays 0, so the next draw tries again.
bool GLPresentWindow::makeProgram() {
    if (m_program != 0) {
        return true;
    }
    const GLuint vertex = compileGLShader(GL_VERTEX_SHADER, vertexSource, "present.vert");
    const GLuint fragment = compileGLShader(GL_FRAGMENT_SHADER, fragmentSource, "present.frag");
    if (vertex != 0 && fragment != 0) {
        m_program = linkGLProgram(vertex, fragment, "present");
    }
    // Zero is ignored here, so a stage that failed needs no test. A linked program keeps its
    // attached shaders until it is deleted itself.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (m_program != 0) {
        // It holds no attributes, but a core profile draws nothing without a vertex array bound.
        glGenVertexArrays(1, &m_vertexArray);
    }
    return m_program != 0;
}

// Runs inside draw(), with m_mutex held and the context current. A null overlay only switches the
// picture off; the texture name is kept for the next one.
void GLPresentWindow::uploadOverlay() {
    if (!m_overlayChanged) {
        return;
    }
    m_overlayChanged = false;
    m_hasOverlayTexture = !m_overlay.isNull();
    if (!m_hasOverlayTexture) {
        return;
    }
    if (m_overlayTexture == 0) {
        glGenTextures(1, &m_overlayTexture);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_overlayTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length counts pixels, not bytes: 1200 bytes per line make 300.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(m_overlay.bytesPerLine() / 4));
    // A 32-bit word per pixel, alpha in its top byte, whatever the byte order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_overlay.width(), m_overlay.height(), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, m_overlay.constBits());
    // Unpack state belongs to the context, so a later upload would otherwise step through its rows
    // by this picture's length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only level 0 exists, and the default minifying filter wants mipmaps: without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only the GPU's copy is needed from now on.
    m_overlay = QImage();
}

// Holds m_mutex from the check of m_drawable to the swap, so the surface cannot be taken away in
// between. With readBack set the frame goes there and is not swapped.
bool GLPresentWindow::draw(const MeshTexture& texture, QImage* readBack) {
    const std::lock_guard lock(m_mutex);
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!m_drawable || context == nullptr || texture.name == 0 || m_pixelSize.isEmpty()) {
        return false;
    }
    // The context stays current on this window between frames: the renderer draws into its own
    // framebuffers only, and a driver may rebuild a window's buffers each time a context comes
    // back to it (Mesa's software path does, at a cost of a whole frame).
    QSurface* current = context->surface();
    if (current != this) {
        // Only an offscreen surface is remembered as the place to return to, so another window the
        // context was left on is not taken for it.
        if (current != nullptr && current->surfaceClass() == QSurface::Offscreen) {
            m_contextSurface = current;
        }
        if (!context->makeCurrent(this)) {
            context->makeCurrent(m_contextSurface);
            return false;
        }
    }
    // The check at the end must see only this draw's errors.
    clearGLErrors();
    if (!makeProgram()) {
        return false;
    }
    uploadOverlay();
    // The window's framebuffer is asked for, since Qt does not promise that it is number 0.
    glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
    glViewport(0, 0, m_pixelSize.width(), m_pixelSize.height());
    // The shader lays the overlay over the texture itself and writes an opaque colour, so blending
    // would only mix in what the buffer held.
    glDisable(GL_BLEND);
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "picture"), 0);
    glUniform1i(glGetUniformLocation(m_program, "overlay"), 1);
    // Origin and extent in fractions: with x 0.25 and width 0.5 the window's left edge samples
    // 0.25 and its right edge 0.75.
    glUniform4f(glGetUniformLocation(m_program, "source"), GLfloat(m_source.x()), GLfloat(m_source.y()),
                GLfloat(m_source.width()), GLfloat(m_source.height()));
    glUniform1i(glGetUniformLocation(m_program, "hasOverlay"), m_hasOverlayTexture ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    // A sampler object left on the unit would override the texture's own filter and wrap settings.
    glBindSampler(1, 0);
    glBindTexture(GL_TEXTURE_2D, m_hasOverlayTexture ? m_overlayTexture : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(m_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    if (readBack != nullptr) {
        // Read before a swap, after which the back buffer's contents are undefined. GL delivers
        // the bottom row first, so the picture is mirrored before it is handed over.
        QImage picture(m_pixelSize, QImage::Format_RGBA8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, picture.width(), picture.height(), GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
        *readBack = picture.mirrored();
    }
    const bool drawn = glGetError() == GL_NO_ERROR;
    // A frame with a GL error is not swapped, so the window keeps what it showed before.
    if (drawn && readBack == nullptr) {
        context->swapBuffers(this);
    }
    return drawn;
}

// Takes no lock, because releaseGL() and rest() call it with the non-recursive m_mutex held. It
// does nothing when the context is current elsewhere.
void GLPresentWindow::leave() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context != nullptr && context->surface() == this && m_contextSurface != nullptr) {
        context->makeCurrent(m_contextSurface);
    }
}

void GLPresentWindow::releaseGL() {
    const std::lock_guard lock(m_mutex);
    if (QOpenGLContext::currentContext() == nullptr) {
        return;
    }
    // The names below can still be deleted afterwards: they belong to the context, not to the
    // surface it is current on.
    leave();
    if (m_program != 0) {
        glDeleteProgram(m_program);
        m_program = 0;
    }
    if (m_vertexArray != 0) {
        glDeleteVertexArrays(1, &m_vertexArray);
        m_vertexArray = 0;
    }
    deleteOverlayTexture();
}

// The vertex array is kept along with the program, so the next present compiles nothing.
void GLPresentWindow::rest() {
    const std::lock_guard lock(m_mutex);
    if (QOpenGLContext::currentContext() != nullptr) {
        leave();
        deleteOverlayTexture();
    }
}

// An overlay set but not yet uploaded stays in m_overlay and still goes up at the next draw.
void GLPresentWindow::deleteOverlayTexture() {
    if (m_overlayTexture != 0) {
        glDeleteTextures(1, &m_overlayTexture);
        m_overlayTexture = 0;
        // The picture is gone from the GPU: the window shows none until it is given one again.
        m_hasOverlayTexture = false;
    }
}
