/*
 * Picks the part of a preset-sized canvas that stays visible once cropped or covered, and paints
 * guides around it. The canvas size is matched to a preset, whose title selects the zone's
 * formula; the zone then goes to the overlay drawing and to the label's rectangle. Those two share
 * one measure scale, label font and capsule formula, so that the label is reported where it is
 * painted.
 */
#include "Rendering/Geometry/SafeArea.h"

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/DocumentFonts.h"
#include "Rendering/Painters/PainterFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Below a zoom of 0.2 the guides grow no further on screen.
double measureScale(double zoom) {
    // A zoom of 0.5 gives 2 canvas points per measure, which is one point on screen again. From
    // 0.2 down the result stays 5, so a zoom of zero does not divide by zero.
    return 1 / std::max(0.2, zoom);
}

QFont labelFont() {
    registerDocumentFonts();
    QFont font(roundedFontFamily());
    font.setWeight(QFont::DemiBold);
    return font;
}

// The capsule around the title, centred 60 and 14 measures from the zone's top-left corner.
QRectF labelCapsule(const SafeArea::Zone& zone, double s, const QFontMetricsF& metrics) {
    // The metrics must belong to a font already sized by the same s, or text and padding would
    // scale apart.
    const QSizeF text(metrics.horizontalAdvance(zone.title), metrics.height());
    const QSizeF label(text.width() + 14 * s, text.height() + 6 * s);
    return QRectF(zone.rect.left() + 60 * s - label.width() / 2,
                  zone.rect.top() + 14 * s - label.height() / 2, label.width(), label.height());
}

} // namespace

std::optional<SafeArea::Zone> SafeArea::zoneForPreset(const QString& presetTitle, const QSizeF& canvasSize) {
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    // The band is half as high as the canvas is wide: 1600 by 900 gives 800 points from y = 50.
    if (presetTitle == QLatin1String("Twitter"))
        return Zone{QStringLiteral("Twitter timeline crop"), QRectF(0, (h - w / 2) / 2, w, w / 2),
                    QStringLiteral("The timeline shows a 2:1 band from the middle; the full picture only "
                                   "opens on tap.")};
    if (presetTitle == QLatin1String("Story")) {
        // Rounded once and used at both ends, so the zone stays centred: a height of 1920 gives
        // 269 and leaves 1382.
        const double inset = std::round(0.14 * h);
        return Zone{QStringLiteral("Story safe zone"), QRectF(0, inset, w, h - 2 * inset),
                    QStringLiteral("The profile strip and the reply bar cover the top and bottom 14%.")};
    }
    if (presetTitle == QLatin1String("Square")) {
        // A 1080 square keeps 864 points, with 108 lost on each side.
        const double width = std::round(4 * h / 5);
        return Zone{QStringLiteral("Grid crop"), QRectF((w - width) / 2, 0, width, h),
                    QStringLiteral("Profile grids trim a square to 4:5, losing a strip off each side.")};
    }
    return std::nullopt;
}

std::optional<SafeArea::Zone> SafeArea::zone(const QSizeF& canvasSize) {
    const std::optional<CanvasPreset> preset = CanvasPreset::matching(canvasSize);
    return preset ? zoneForPreset(preset->title, canvasSize) : std::nullopt;
}

void SafeArea::drawOverlay(QPainter& painter, const QSizeF& canvasSize, const Zone& zone, double zoom) {
    const double s = measureScale(zoom);
    const QRectF z = zone.rect;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Under the odd-even rule the zone, covered by both rectangles, stays clear while the rest
    // darkens.
    QPainterPath dimming;
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(QRectF(QPointF(0, 0), canvasSize));
    dimming.addRect(z);
    painter.fillPath(dimming, QColor(0, 0, 0, qRound(0.28 * 255)));

    QColor yellow(Qt::yellow);
    yellow.setAlphaF(0.9f);
    QPen outline(yellow, 1.5 * s, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(10);
    // Qt measures dashes in line widths.
    outline.setDashPattern({8 * s / (1.5 * s), 5 * s / (1.5 * s)});
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width, which keeps the whole stroke inside the zone's edge.
    const double half = 0.75 * s;
    painter.drawRect(z.adjusted(half, half, -half, -half));

    const QFont font = fontInPainterUnits(painter, labelFont(), 11 * s);
    const QRectF label = labelCapsule(zone, s, QFontMetricsF(font, painter.device()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(yellow);
    painter.drawRoundedRect(label, label.height() / 2, label.height() / 2);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(label, Qt::AlignCenter, zone.title);
    painter.restore();
}

QRectF SafeArea::labelRect(const Zone& zone, double zoom) {
    const double s = measureScale(zoom);
    // With no painter at hand, the font is sized for a 96-dpi image (3780 dots per metre). It must
    // keep the 11 measures used when drawing: 8.25 points at s = 1.
    QFont font = labelFont();
    // Qt's points are 1/72 inch at 96 dots per inch here.
    font.setPointSizeF(11 * s * 72.0 / 96.0);
    font.setHintingPreference(QFont::PreferNoHinting);
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    return labelCapsule(zone, s, QFontMetricsF(font, &device));
}
