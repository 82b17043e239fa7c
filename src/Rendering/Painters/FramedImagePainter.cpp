/*
 * Draws a picture inside a window, browser, phone or laptop drawn around it, and casts one shadow
 * from the whole. The public entry opens a paint group, inside which one scale derived from the
 * element's width sizes the chrome and the preset picks the painter. Each of the four device
 * painters lays down its dark shell first, then the picture clipped to the content rectangle, then
 * whatever must lie over the picture. Coordinates are the element's own, with the origin at its
 * top-left corner, so the caller must have placed the painter already.
 */
#include "Rendering/Painters/FramedImagePainter.h"

#include "Document/Element/DocumentFonts.h"
#include "Document/Element/FrameGeometry.h"
#include "Rendering/Geometry/ContinuousCorners.h"
#include "Rendering/Geometry/FrameChrome.h"
#include "Rendering/Geometry/MagnifierGeometry.h"
#include "Rendering/Painters/PaintLayer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <algorithm>

QPainterPath bottomRoundedRectPath(const QRectF& rect, double radius) {
    // The radius is held to half the shorter side so the two curves cannot overlap, and a negative
    // one becomes 0, which leaves a plain rectangle. Each bottom corner is a quadratic curve whose
    // control point is the corner itself.
    const double r = std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2));
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.topRight());
    path.lineTo(rect.right(), rect.bottom() - r);
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - r, rect.bottom()));
    path.lineTo(rect.left() + r, rect.bottom());
    path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - r));
    path.closeSubpath();
    return path;
}

namespace {

QColor grey(double level, double alpha = 1) {
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

QColor white(double alpha) {
    return grey(1, alpha);
}

QPainterPath rectanglePath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    // Half the shorter side as radius makes the two short ends full half circles, whichever way
    // the rectangle lies.
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

// A stroke of `lineWidth` laid inside the edge of a continuous rounded rectangle.
void strokeInnerBorder(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                       double lineWidth) {
    const QRectF inset = insetForStroke(rect, lineWidth);
    // A rectangle no wider or taller than the line has no room for a border, so none is drawn.
    if (inset.width() <= 0 || inset.height() <= 0)
        return;
    QPen pen(color, lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    // The radius shrinks by the same half line as the rectangle, which keeps the border concentric
    // with the outer edge: radius 11 and width 1 give a path of radius 10.5.
    painter.strokePath(continuousRoundedRect(inset, std::max(0.0, radius - lineWidth / 2)), pen);
}

// The system interface font at `size` canvas points (fonts are sized for a 96-dpi device).
QFont chromeFont(double size, QFont::Weight weight) {
    registerDocumentFonts();
    QFont font(stickerFontFamily());
    font.setWeight(weight);
    // Size 10 becomes 7.5 points. The floor of 0.01 is there because Qt refuses a point size of
    // zero or less and would keep the font's earlier size.
    font.setPointSizeF(std::max(0.01, size * 72.0 / 96.0));
    // Without hinting, glyph shapes and advances are not fitted to the pixel grid, so the text
    // keeps its proportions at different scales.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// One line of text, truncated with an ellipsis to `rect`'s width, centred vertically; `alignment`
// places it horizontally.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& color, Qt::Alignment alignment) {
    // Measured for the device being painted on, since a point size gives different widths at
    // different resolutions; textWidth measures the same way, so its result can be used as the
    // width here.
    const QFontMetricsF metrics(font, painter.device());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, rect.width()));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

double textWidth(QPainter& painter, const QString& text, const QFont& font) {
    return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
}

// The picture resized to fill `area` keeping its aspect ratio, centred and clipped to `clip`.
void drawPictureArea(QPainter& painter, const QImage& picture, const QRectF& area, const QPainterPath& clip) {
    // With no picture the shell painted earlier by the caller stays visible as an empty screen.
    if (picture.isNull())
        return;
    painter.save();
    // Intersecting keeps the rounded window clip that paintWindowColumn has set; replacing it
    // would let the picture's bottom corners stick out of the window. The clip also cuts what
    // overflows when the picture's proportions differ from the area's.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(hostPictureRect(picturePointSize(picture), area), picture);
    painter.restore();
}

// Three window buttons 12·s across and 8·s apart, the first starting at `left`, centred on `midY`.
void drawTrafficLights(QPainter& painter, double left, double midY, double s) {
    static const QColor colors[] = {QColor::fromRgbF(1.0f, 0.37f, 0.34f),
                                    QColor::fromRgbF(1.0f, 0.74f, 0.18f),
                                    QColor::fromRgbF(0.16f, 0.78f, 0.25f)};
    const double d = 12 * s;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(colors[i]);
        // Each step is one diameter plus the gap: with s = 1 and left = 13 the circles start at
        // 13, 33 and 53, and the last ends at 65.
        painter.drawEllipse(QRectF(left + i * (d + 8 * s), midY - d / 2, d, d));
    }
}

void drawBarHairline(QPainter& painter, const QRectF& bar, double s) {
    // The line lies inside the bar's bottom edge, so the picture, which starts just below, does
    // not cover it. It never gets thinner than one canvas unit, however small the frame.
    const double h = std::max(1.0, 0.8 * s);
    painter.fillRect(QRectF(bar.left(), bar.bottom() - h, bar.width(), h), white(0.09));
}

// Symbols of the browser bar, drawn in a box the size a symbol of that font size takes.
void drawChevron(QPainter& painter, const QRectF& box, bool pointsLeft, const QColor& color,
                 double fontSize) {
    QPen pen(color, 0.16 * fontSize);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The arrow is smaller than its box to leave room for the round pen: at font size 10 the box
    // is 10 high, the points span 8 and the pen adds 1.6.
    const double w = box.width() * 0.55;
    const double h = box.height() * 0.8;
    const QPointF c = box.center();
    const double tipX = pointsLeft ? c.x() - w / 2 : c.x() + w / 2;
    const double backX = pointsLeft ? c.x() + w / 2 : c.x() - w / 2;
    const QPointF points[] = {{backX, c.y() - h / 2}, {tipX, c.y()}, {backX, c.y() + h / 2}};
    painter.drawPolyline(points, 3);
}

QSizeF chevronBox(double fontSize) {
    return {0.62 * fontSize, 1.0 * fontSize};
}

void drawLock(QPainter& painter, const QRectF& box, const QColor& color) {
    const double w = box.width();
    const double h = box.height();
    const QRectF body(box.left(), box.top() + 0.42 * h, w, 0.58 * h);
    QPainterPath lock;
    lock.addRoundedRect(body, 0.16 * w, 0.16 * w);
    const double thickness = 0.16 * w;
    QPainterPath shackle;
    // The arc ends at 0.7 of the height while the body starts at 0.42, so the legs run down into
    // the body and leave no gap at the joint.
    const QRectF arc(box.left() + 0.18 * w, box.top(), 0.64 * w, 0.7 * h);
    shackle.addRoundedRect(arc, arc.width() / 2, arc.width() / 2);
    shackle = shackle.subtracted([&] {
        QPainterPath inner;
        // The hole is inset at the sides and top only; reaching the arc's bottom edge, it leaves
        // an arch instead of a closed ring.
        const QRectF hole = arc.adjusted(thickness, thickness, -thickness, 0);
        inner.addRoundedRect(hole, hole.width() / 2, hole.width() / 2);
        return inner;
    }());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Joined into one path because the colour may be translucent: drawn separately, body and
    // shackle would show a brighter patch where they overlap.
    painter.drawPath(lock.united(shackle));
}

QSizeF lockBox(double fontSize) {
    return {0.78 * fontSize, 1.1 * fontSize};
}

// The title bar of a window and the bar of a browser: the column both frames share, clipped to the
// window's rounded shape, on the window's grey, with the picture below the bar.
void paintWindowColumn(QPainter& painter, const CanvasElement& element, const QImage& picture, double s,
                       const std::function<void(const QRectF&)>& bar) {
    const QRectF box(QPointF(0, 0), element.size);
    const double radius = 11 * s;
    const QPainterPath shape = continuousRoundedRect(box, radius);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(box, grey(0.17));
    const QRectF content = framedContentRect(element.framePreset, element.size);
    // The bar has no height of its own here: it takes everything above the content rectangle, so
    // bar and picture meet without a gap.
    const QRectF barRect(0, 0, box.width(), content.top());
    bar(barRect);
    drawBarHairline(painter, barRect, s);
    drawPictureArea(painter, picture, content, rectanglePath(content));
    // The clip is lifted before the border is stroked, so that its soft edge does not thin the
    // line, and the border comes last to lie over both bar and picture.
    painter.restore();
    strokeInnerBorder(painter, box, radius, white(0.09), std::max(1.0, s));
}

void paintWindow(QPainter& painter, const CanvasElement& element, const QImage& picture, double s) {
    paintWindowColumn(painter, element, picture, s,
                      [&](const QRectF& bar) { drawTrafficLights(painter, 13 * s, bar.center().y(), s); });
}

void paintBrowser(QPainter& painter, const CanvasElement& element, const QImage& picture, double s) {
    paintWindowColumn(painter, element, picture, s, [&](const QRectF& bar) {
        // The bar is split into two equal rows, and everything below is centred on the middle of
        // its row.
        const double rowHeight = bar.height() / 2;
        const double left = 13 * s;
        const double right = bar.width() - 13 * s;

        // Tab row: the window buttons and the one tab.
        const double tabMid = rowHeight / 2;
        drawTrafficLights(painter, left, tabMid, s);
        // The tab may be absent, in which case its title is left out too and the rest of the bar
        // is drawn as usual.
        if (const std::optional<QRectF> tab = browserTabRect(element.size)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(white(0.12));
            painter.drawPath(continuousRoundedRect(*tab, 7 * s));
            drawLine(painter, tab->adjusted(8 * s, 0, -8 * s, 0), browserTabTitle(element.frameURL),
                     chromeFont(10 * s, QFont::Medium), white(0.85), Qt::AlignHCenter);
        }

        // Toolbar row: back, forward and the address field taking the rest of the row.
        const double toolMid = rowHeight + rowHeight / 2;
        const double symbolSize = 10 * s;
        const QSizeF chevron = chevronBox(symbolSize);
        const QRectF back(QPointF(left, toolMid - chevron.height() / 2), chevron);
        // Positions build on one another from left to right: with s = 1 the back arrow spans 13 to
        // 19.2, the forward arrow 29.2 to 35.4, and the field starts at 45.4.
        const QRectF forward(QPointF(back.right() + 10 * s, back.top()), chevron);
        drawChevron(painter, back, true, white(0.55), symbolSize);
        drawChevron(painter, forward, false, white(0.3), symbolSize);
        const double fieldLeft = forward.right() + 10 * s;
        // In a frame too narrow for the field its width stops at 0 instead of turning negative.
        const QRectF field(fieldLeft, toolMid - 11 * s, std::max(0.0, right - fieldLeft), 22 * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.1));
        painter.drawPath(capsule(field));

        // The address row, centred on the field: a lock and the address as stored.
        const QString address = element.frameURL.isEmpty() ? QStringLiteral(" ") : element.frameURL;
        const QFont addressFont = chromeFont(10.5 * s, QFont::Normal);
        const QSizeF lock = lockBox(8 * s);
        // The field's height is taken off as half a height at each end, which keeps the row clear
        // of the round ends. With s = 1 and a field 341.6 wide, the address gets 341.6 - 22 - 6.24
        // - 5 = 308.36.
        const double room = std::max(0.0, field.width() - field.height() - lock.width() - 5 * s);
        // A short address takes its own width, so lock and text are centred together; a longer one
        // is held to the room and drawLine shortens it with an ellipsis.
        const double addressWidth = std::min(room, textWidth(painter, address, addressFont));
        const double rowWidth = lock.width() + 5 * s + addressWidth;
        const double rowLeft = field.center().x() - rowWidth / 2;
        drawLock(painter, QRectF(QPointF(rowLeft, toolMid - lock.height() / 2), lock), white(0.8));
        drawLine(painter, QRectF(rowLeft + lock.width() + 5 * s, field.top(), addressWidth, field.height()),
                 address, addressFont, white(0.8), Qt::AlignLeft);
    });
}

void paintPhone(QPainter& painter, const CanvasElement& element, const QImage& picture, double s) {
    const QRectF box(QPointF(0, 0), element.size);
    const double radius = 46 * s;
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.06));
    painter.drawPath(continuousRoundedRect(box, radius));
    const QRectF screen = framedContentRect(element.framePreset, element.size);
    // The screen's corners follow the body's, 14·s tighter: 32 at s = 1. Below s = 0.25 the floor
    // of 8 takes over.
    drawPictureArea(painter, picture, screen, continuousRoundedRect(screen, std::max(8.0, radius - 14 * s)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.06));
    // Drawn after the picture, in the body's grey, so that it covers part of the screen.
    painter.drawPath(capsule(phoneIslandRect(element.size)));
    strokeInnerBorder(painter, box, radius, white(0.16), std::max(1.0, 1.4 * s));
}

void paintLaptop(QPainter& painter, const CanvasElement& element, const QImage& picture, double s) {
    const double w = element.size.width();
    const double baseHeight = 40 * s;
    // The lid leaves 40·s at the bottom for the base: 300 high at s = 1 gives a lid of 260. An
    // element shorter than the base gets a lid of height 0.
    const QRectF lid(0, 0, w, std::max(0.0, element.size.height() - baseHeight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.05));
    painter.drawPath(continuousRoundedRect(lid, 14 * s));
    const QRectF screen = framedContentRect(element.framePreset, element.size);
    drawPictureArea(painter, picture, screen, continuousRoundedRect(screen, 4 * s));
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.05));
    painter.drawPath(capsule(QRectF(w / 2 - 32 * s, 0, 64 * s, 14.4 * s)));

    const double baseTop = lid.bottom();
    // The deck fills only 22·s of the 40·s kept free, so the lowest 18·s of the element stay
    // transparent.
    const QRectF deck(0, baseTop, w, 22 * s);
    QLinearGradient metal(deck.topLeft(), deck.bottomLeft());
    metal.setColorAt(0, grey(0.70));
    metal.setColorAt(1, grey(0.48));
    painter.setBrush(metal);
    painter.drawPath(bottomRoundedRectPath(deck, 10 * s));
    painter.setBrush(grey(0.36));
    painter.drawPath(capsule(QRectF(w / 2 - 55 * s, baseTop + 0.8 * s, 110 * s, 6.4 * s)));
}

void paintFrameChrome(QPainter& painter, const CanvasElement& element, const QImage& picture) {
    // Only the width sets the scale, so a change of height alone leaves bars, buttons and radii as
    // they are.
    const double s = frameScale(element.size.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (element.framePreset) {
    case FramePreset::none: {
        const QRectF box(QPointF(0, 0), element.size);
        drawPictureArea(painter, picture, box, rectanglePath(box));
        break;
    }
    case FramePreset::macWindow:
        paintWindow(painter, element, picture, s);
        break;
    case FramePreset::browser:
        paintBrowser(painter, element, picture, s);
        break;
    case FramePreset::iPhone:
        paintPhone(painter, element, picture, s);
        break;
    case FramePreset::macBook:
        paintLaptop(painter, element, picture, s);
        break;
    }
    painter.restore();
}

} // namespace

void paintFramedImage(QPainter& painter, const CanvasElement& element, const QImage& picture,
                      bool showShadow) {
    // The frame casts one shadow, of fixed strength and offset, whatever the image's own settings.
    DropShadow shadow;
    shadow.opacity = showShadow ? 0.34 : 0;
    shadow.radius = element.shadow;
    shadow.offset = QPointF(0, 0.45 * element.shadow);
    // The group's opacity is 1 because paintImage already applies the element's opacity in the
    // group around this one; using it here as well would fade the frame twice.
    paintGroup(painter, QRectF(QPointF(0, 0), element.size), 1, shadow,
               [&](QPainter& p) { paintFrameChrome(p, element, picture); });
}
