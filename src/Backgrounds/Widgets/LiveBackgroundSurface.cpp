#include "Backgrounds/Widgets/LiveBackgroundSurface.h"

#include "Backgrounds/LiveFrameRenderer.h"
#include "Chromafold/GL/MetalMeshRenderer.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QPainter>
#include <QPointer>

namespace {

const char* vertexSource = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    // The texture's first row is the picture's top.
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* fragmentSource = R"(#version 330 core
in vec2 uv;
out vec4 colour;
uniform sampler2D picture;
void main() {
    colour = vec4(texture(picture, uv).rgb, 1.0);
}
)";

} // namespace

LiveBackgroundSurface::LiveBackgroundSurface(MetalMeshRenderer& renderer, const ViewTimerFactory& timers,
                                             QWidget* parent)
    : QOpenGLWidget(parent), m_frames(std::make_unique<LiveFrameRenderer>(renderer)),
      m_scheduler(
          [this](const LiveSurfaceScheduler::Request& r, std::function<void(bool)> done) { render(r, done); },
          [this] { release(); }, timers) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    setFormat(format);
}

LiveBackgroundSurface::~LiveBackgroundSurface() {
    m_scheduler.stop();
    makeCurrent();
    m_program.reset();
    m_vertexArray.reset();
    doneCurrent();
    // Waits for the queue's last jobs (a release), so the session goes in order.
    m_frames.reset();
}

void LiveBackgroundSurface::attachPreview(BackgroundAdjustmentPreview* preview) {
    m_scheduler.attachPreview(preview);
}

void LiveBackgroundSurface::request(const BackgroundPreset& preset, QSize pixelSize) {
    m_scheduler.request(preset, pixelSize);
}

void LiveBackgroundSurface::setFailureAction(std::function<void()> action) {
    m_scheduler.onFailure = std::move(action);
}

void LiveBackgroundSurface::showEvent(QShowEvent* event) {
    QOpenGLWidget::showEvent(event);
    m_scheduler.setVisible(true);
}

void LiveBackgroundSurface::hideEvent(QHideEvent* event) {
    QOpenGLWidget::hideEvent(event);
    m_scheduler.setVisible(false);
}

void LiveBackgroundSurface::render(const LiveSurfaceScheduler::Request& request,
                                   std::function<void(bool)> done) {
    QPointer<LiveBackgroundSurface> self(this);
    m_frames->render(request, !m_sharing, [self, done](const LiveFrameRenderer::Frame& frame) {
        const bool presented = frame.texture != nullptr;
        if (self && presented) {
            self->m_front = frame.texture;
            self->m_frontImage = frame.picture;
            ++self->m_framesPresented;
            self->update();
        }
        done(presented);
    });
}

void LiveBackgroundSurface::release() {
    // The shown frame stays: the widget may have to paint it again at any time.
    std::shared_ptr<std::atomic<int>> releases = m_releases;
    m_frames->release([releases] { ++*releases; });
}

void LiveBackgroundSurface::initializeGL() {
    QOpenGLContext* share = QOpenGLContext::globalShareContext();
    m_sharing = share && m_frames->renderer().device().api == QLatin1String("Qt") &&
                QOpenGLContext::areSharing(context(), share);
    m_program = std::make_unique<QOpenGLShaderProgram>();
    const bool compiled = m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexSource) &&
                          m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource) &&
                          m_program->link();
    if (!compiled) {
        m_sharing = false;
    }
    m_vertexArray = std::make_unique<QOpenGLVertexArrayObject>();
    m_vertexArray->create();
    m_initialized = true;
}

void LiveBackgroundSurface::paintGL() {
    QOpenGLExtraFunctions* gl = context()->extraFunctions();
    if (m_sharing && m_front) {
        drawTexture(m_front->name);
    } else if (!m_frontImage.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_frontImage);
    } else {
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    ++m_framesPainted;
}

void LiveBackgroundSurface::drawTexture(unsigned int name) {
    QOpenGLExtraFunctions* gl = context()->extraFunctions();
    const qreal ratio = devicePixelRatioF();
    gl->glViewport(0, 0, int(width() * ratio), int(height() * ratio));
    gl->glDisable(GL_BLEND);
    m_program->bind();
    m_program->setUniformValue("picture", 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, name);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    QOpenGLVertexArrayObject::Binder binder(m_vertexArray.get());
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    m_program->release();
}
