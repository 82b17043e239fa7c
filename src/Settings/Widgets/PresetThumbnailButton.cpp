/*
 * Paints a preset's picture in a rounded frame, with a ring for selection or focus and an optional
 * arrow beside it. The model owns the preset and supplies an image or, failing that, a plain
 * colour; the button keeps only its size and two flags. Whenever the model reports a change the
 * button repaints and asks it for the picture again.
 */
#include "Settings/Widgets/PresetThumbnailButton.h"

#include "Backgrounds/PresetThumbnailModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int chevronWidth = 18;
constexpr double cornerRadius = 6;

} // namespace

PresetThumbnailButton::PresetThumbnailButton(const BackgroundPreset& preset, QSize size, bool chevron,
                                             QWidget* parent)
    : QAbstractButton(parent),
      m_model(new PresetThumbnailModel(preset, std::nullopt, qtViewTimers(), nullptr, this)),
      m_thumbnailSize(size), m_chevron(chevron) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_model, &PresetThumbnailModel::changed, this, qOverload<>(&QWidget::update));
    // The model already holds the preset here; this call fills in the tooltip and the accessible
    // texts.
    setPreset(preset);
}

PresetThumbnailButton::~PresetThumbnailButton() = default;

void PresetThumbnailButton::setPreset(const BackgroundPreset& preset) {
    m_model->setPreset(preset);
    const QString name = QStringLiteral("Gradient ") + preset.title;
    setToolTip(m_chevron ? QStringLiteral("Choose background \u2014 ") + name : name);
    setAccessibleName(m_chevron ? tr("Default background preset") : name);
    setAccessibleDescription(name);
    // A hidden button leaves appear() to showEvent.
    if (isVisible()) {
        m_model->appear();
    }
    update();
}

QString PresetThumbnailButton::presetID() const {
    return m_model->preset().id;
}

void PresetThumbnailButton::setCurrent(bool current) {
    m_current = current;
    update();
}

QSize PresetThumbnailButton::sizeHint() const {
    // With a chevron the extra 26 px are a 6 px gap, the 18 px arrow and 2 px to spare.
    return m_thumbnailSize + QSize(m_chevron ? chevronWidth + 8 : 0, 0);
}

void PresetThumbnailButton::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    m_model->appear();
}

void PresetThumbnailButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset centres the 1 px outline on whole pixels, so it stays sharp. With a
    // chevron the frame spans just the thumbnail, leaving room for the arrow.
    const QRectF frame(0.5, 0.5, m_chevron ? m_thumbnailSize.width() - 1 : width() - 1, height() - 1);
    QPainterPath outline;
    outline.addRoundedRect(frame, cornerRadius, cornerRadius);
    const QImage thumbnail = m_model->thumbnailToPaint();
    painter.save();
    painter.setClipPath(outline);
    if (thumbnail.isNull()) {
        painter.fillPath(outline, m_model->swatchColor());
    } else {
        // Cover the frame, cropping the longer side.
        const QSizeF picture = QSizeF(thumbnail.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        // Centred, so the clip cuts both sides equally: a 200 × 100 image in a 95 × 63 frame
        // becomes 126 × 63 and loses 15.5 at each side.
        const QRectF target(frame.center() - QPointF(picture.width() / 2, picture.height() / 2), picture);
        painter.drawImage(target, thumbnail);
    }
    painter.restore();
    // Selection wins over focus; an invalid colour means neither applies.
    const QColor ring = m_current
                            ? palette().color(QPalette::Highlight)
                            : (hasFocus() ? palette().color(QPalette::Highlight).lighter(130) : QColor());
    if (ring.isValid()) {
        QPen pen(ring, 3);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // Half the 3 px pen is 1.5, so this inset keeps the ring's outer edge on the frame.
        painter.drawRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), cornerRadius - 1, cornerRadius - 1);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.drawPath(outline);
    }
    if (m_chevron) {
        QStyleOption option;
        option.initFrom(this);
        option.rect =
            QRect(m_thumbnailSize.width() + 6, (height() - chevronWidth) / 2, chevronWidth, chevronWidth);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    }
}
