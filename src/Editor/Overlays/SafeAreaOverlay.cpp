/*
 * Decides from the preference, the canvas size and the zoom whether the guides show, and paints
 * them or gives their tooltip on request. Painting and tooltip both start from shownZone, so they
 * agree on when there is anything to show. A setter that gets past its check emits changed, which
 * asks for a repaint.
 */
#include "Editor/Overlays/SafeAreaOverlay.h"

#include "Platform/Preferences.h"

#include <cmath>

SafeAreaOverlay::SafeAreaOverlay(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences) {
    connect(&m_preferences, &Preferences::changed, this, [this](const QString& key) {
        if (key == QLatin1String(SafeArea::preferenceKey))
            Q_EMIT changed();
    });
}

SafeAreaOverlay::SafeAreaOverlay(QObject* parent) : SafeAreaOverlay(Preferences::shared(), parent) {}

bool SafeAreaOverlay::isOn() const {
    return m_preferences.boolValue(QString::fromLatin1(SafeArea::preferenceKey), false);
}

void SafeAreaOverlay::setCanvasSize(QSizeF size) {
    if (size == m_canvasSize)
        return;
    m_canvasSize = size;
    Q_EMIT changed();
}

void SafeAreaOverlay::setZoom(double zoom) {
    // A zoom that is NaN, infinite, zero or negative leaves the last good one in place, since
    // drawing and label placement both use it.
    if (zoom == m_zoom || !std::isfinite(zoom) || zoom <= 0)
        return;
    m_zoom = zoom;
    Q_EMIT changed();
}

std::optional<SafeArea::Zone> SafeAreaOverlay::shownZone() const {
    return isOn() ? SafeArea::zone(m_canvasSize) : std::nullopt;
}

void SafeAreaOverlay::paint(QPainter& painter) const {
    if (const std::optional<SafeArea::Zone> zone = shownZone())
        SafeArea::drawOverlay(painter, m_canvasSize, *zone, m_zoom);
}

QString SafeAreaOverlay::toolTip(QPointF canvasPoint) const {
    const std::optional<SafeArea::Zone> zone = shownZone();
    if (!zone || !SafeArea::labelRect(*zone, m_zoom).contains(canvasPoint))
        return {};
    return zone->reason;
}
