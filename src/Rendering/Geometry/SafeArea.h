#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

// The part of a social-media canvas that stays visible where the picture is shown cropped or
// covered. An editing aid only: never part of a rendered picture.
namespace SafeArea {

struct Zone {
    QString title;
    QRectF rect;
    QString reason;
    bool operator==(const Zone&) const = default;
};

// The zone of a canvas of the given size whose size preset has the given title; nothing for the
// presets without one. The size given, not the preset's nominal size, shapes the zone.
std::optional<Zone> zoneForPreset(const QString& presetTitle, const QSizeF& canvasSize);

// The zone of a canvas whose size matches a size preset within half a point; nothing for other sizes.
std::optional<Zone> zone(const QSizeF& canvasSize);

// The preference that switches the guides on.
inline constexpr char preferenceKey[] = "vistrola.view.safeArea";

// Draws the guides in canvas points at an editor zoom: the outside darkened, the zone outlined in
// dashed yellow, its title on a yellow label. Line widths and the label keep their screen size.
void drawOverlay(QPainter& painter, const QSizeF& canvasSize, const Zone& zone, double zoom);

// Where the label sits, in canvas points, at an editor zoom (its tooltip shows the zone's reason).
QRectF labelRect(const Zone& zone, double zoom);

} // namespace SafeArea
