/*
 * Shows one preset either on a child LiveBackgroundSurface or as a picture that paintEvent draws,
 * as the model's presentation decides. The setters and resizeEvent first update the model and then
 * call sync(), which creates, updates or removes the surface to match. A failure of the surface is
 * reported to the model and goes through sync() too.
 */
#include "Backgrounds/Widgets/PresetBackgroundWidget.h"

#include "Backgrounds/PictureFill.h"
#include "Backgrounds/Widgets/LiveBackgroundSurface.h"
#include "Chromafold/GL/GLMeshRenderer.h"

#include <QPainter>

PresetBackgroundWidget::PresetBackgroundWidget(const ViewTimerFactory& timers, QWidget* parent)
    : QWidget(parent), m_model(timers) {
    connect(&m_model, &PresetBackgroundModel::changed, this, qOverload<>(&QWidget::update));
}

PresetBackgroundWidget::~PresetBackgroundWidget() = default;

void PresetBackgroundWidget::setPreset(const BackgroundPreset& preset) {
    m_model.setPreset(preset);
    sync();
}

void PresetBackgroundWidget::setRenderSize(std::optional<QSizeF> renderSize) {
    // Kept here as well, because each later resize has to hand it to the model again.
    m_renderSize = renderSize;
    m_model.setSize(QSizeF(size()), m_renderSize);
    sync();
}

void PresetBackgroundWidget::setUsesLiveBackground(bool uses, BackgroundAdjustmentPreview* preview) {
    m_preview = preview;
    if (uses && !m_model.liveRenderingFailed()) {
        // Asking for the renderer makes it; without a GL context there is none, and pictures serve.
        m_model.setHasLiveRenderer(GLMeshRenderer::shared() != nullptr);
    }
    m_model.setUsesLiveBackground(uses);
    sync();
}

void PresetBackgroundWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_model.setDisplayScale(devicePixelRatioF());
    m_model.setSize(QSizeF(size()), m_renderSize);
    sync();
}

void PresetBackgroundWidget::sync() {
    const bool live = m_model.presentation() == PresetBackgroundModel::Presentation::live;
    if (!live) {
        if (m_live) {
            m_live->hide();
            // Deletion is deferred because sync() can be running inside the surface's own failure
            // callback, by way of liveFailed(). Clearing the pointer now lets paintEvent draw
            // pictures without waiting for it.
            m_live->deleteLater();
            m_live = nullptr;
        }
        update();
        return;
    }
    if (!m_live) {
        // The dereference needs a renderer to exist, so the model must present live only after
        // setHasLiveRenderer(true).
        m_live = new LiveBackgroundSurface(*GLMeshRenderer::shared(), qtViewTimers(), this);
        m_live->setFailureAction([this] { liveFailed(); });
        m_live->show();
    }
    m_live->setGeometry(rect());
    m_live->attachPreview(m_preview);
    // An existing surface is reused, so a resize or a new preset costs a request and not a new
    // surface.
    m_live->request(m_model.preset(), m_model.livePixelSize());
}

void PresetBackgroundWidget::liveFailed() {
    m_model.reportLiveFailure();
    sync();
}

void PresetBackgroundWidget::paintEvent(QPaintEvent*) {
    if (m_live) {
        return;
    }
    const PresetBackgroundModel::Picture picture = m_model.picture();
    if (picture.image.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    drawPictureFilling(painter, picture.image, QRectF(rect()));
}
