/*
 * Builds a fixed scene of canvas settings and a list of elements that is the same in every run.
 * elements() puts it together from make(), which sets what all elements share, and from textNote()
 * and arrow(), which work out a box from their content. Pictures are painted in code, so no image
 * files are needed. The order of the list matters: what lies over something else is appended after
 * it, and the final identifiers follow from the position in the list.
 */
#pragma once

// One canvas holding every element kind: text notes in all four styles (with a backdrop, a leader
// and a bubble callout), a glass note over a preset background, every redaction mode over a striped
// secret, a magnifier, each frame, arrows of every shaft and head style, lines, highlights, a
// drawing, counters, shapes and an emoji. The golden-image tests and the render benchmark draw it.

#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"
#include "Document/Element/TextMetrics.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

namespace EveryKindCanvas {

using Type = CanvasElementKind::Type;

// The redaction boxes, in canvas points: blur, pixelate, block. They lie on a 16-point grid over a
// secret of 4-point stripes, so each covers whole stripe periods.
inline QList<QRectF> redactionRects() {
    // The secret covers x 16 to 272 and y 16 to 80, so every box lies inside it with at least 16
    // points of stripes around it. A box is 64 points wide, which is 16 periods, half black and
    // half white whichever way the stripes start.
    return {QRectF(32, 32, 64, 32), QRectF(112, 32, 64, 32), QRectF(192, 32, 64, 32)};
}

inline constexpr double redactionCornerRadius = 6;

inline CanvasSettings settings() {
    CanvasSettings s;
    // The coordinates in elements() are laid out by hand for this size, so the two have to change
    // together.
    s.size = QSizeF(480, 360);
    s.cornerRadius = 18;
    s.background = CanvasBackground::preset;
    s.setPresetID(QStringLiteral("colorflow:c024"));
    return s;
}

inline CanvasElement make(CanvasElementKind kind, QPointF centre, QSizeF size,
                          QColor color = QColor(255, 59, 48)) {
    CanvasElement e(QUuid::createUuid(), kind, centre, size);
    e.color = color;
    // A fixed seed keeps strokes that depend on it alike from run to run. The id is still random
    // at this point; numberIdentifiers() replaces it.
    e.randomSeed = 7;
    return e;
}

// Identifiers in list order, the same in every run.
inline void numberIdentifiers(QList<CanvasElement>& list) {
    // Maps old ids to new ones. All elements are renamed before any anchor is looked up, so an
    // anchor may also point to an element further down the list. anchoredTo is the only reference
    // rewritten here; no element of this canvas sets an attachment.
    QHash<QUuid, QUuid> renamed;
    for (int i = 0; i < list.size(); ++i) {
        // The number is padded to the 12 digits of a UUID's last group, so the first element ends
        // in 000000000001. A shorter group would not parse and would give a null id.
        const QUuid id(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i + 1, 12, 10, QLatin1Char('0')));
        renamed.insert(list[i].id, id);
        list[i].id = id;
    }
    for (CanvasElement& element : list) {
        if (element.anchoredTo) {
            element.anchoredTo = renamed.value(*element.anchoredTo);
        }
    }
}

// Vertical stripes two points black, two points white (inverted: the other way round).
inline QImage stripes(QSize points, bool inverted) {
    QImage image(points, QImage::Format_RGB32);
    for (int x = 0; x < points.width(); ++x) {
        // x / 2 numbers the stripes: columns 0 and 1 are dark, 2 and 3 light, 4 and 5 dark again.
        // Comparing with inverted flips the result, so column 0 turns white.
        const bool dark = ((x / 2) % 2 == 0) != inverted;
        for (int y = 0; y < points.height(); ++y) {
            image.setPixel(x, y, dark ? 0xFF000000 : 0xFFFFFFFF);
        }
    }
    return image;
}

// A small window-like screenshot at twice the point density.
inline QImage screenshot(QSize points, QColor accent) {
    QImage image(points * 2, QImage::Format_RGB32);
    // Set before the painter starts, so that everything below is drawn in points: a picture of 180
    // by 110 points has 360 by 220 pixels.
    image.setDevicePixelRatio(2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(points)), QColor(246, 247, 250));
    QLinearGradient bar(0, 0, points.width(), 0);
    bar.setColorAt(0, accent);
    bar.setColorAt(1, accent.lighter(150));
    p.fillRect(QRectF(0, 0, points.width(), 14), bar);
    for (int i = 0; i < 5; ++i) {
        // Five bars like lines of text, 0.4, 0.5 and 0.6 of the width in turn. In a picture 80
        // points high the fifth starts at 80 and falls off the bottom edge.
        p.fillRect(QRectF(10, 24 + i * 14, points.width() * (0.4 + 0.1 * (i % 3)), 6), QColor(180, 186, 198));
    }
    p.setBrush(accent.darker(120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(points.width() - 46, 26, 32, 32));
    // The painter has to let go of the image before it is returned.
    p.end();
    return image;
}

inline CanvasElement textNote(const QString& text, QPointF centre, TextFontStyle style, QColor color,
                              double fontSize = 22) {
    // The 10 by 10 box is a placeholder: the real size can only be measured once the style and
    // font size are known. The note grows around its centre, so the position stays right.
    CanvasElement note = make(CanvasElementKind::ofText(text), centre, QSizeF(10, 10), color);
    note.textStyle = style;
    note.fontSize = fontSize;
    // Measured without a wrap width. A caller that changes the text, font size, style or traits
    // afterwards must measure again.
    note.size = textBoxSize(text, fontSize, style, note.textTraits, std::nullopt);
    return note;
}

inline CanvasElement arrow(QPointF from, QPointF to, ArrowStyle style, ArrowHeadStyle head, QColor color) {
    // An arrow that runs up or to the left gives a rectangle with a negative side, so it is
    // normalised before the margin is added. The margin also keeps a level arrow from having a box
    // of no height, by which unit() would divide. From (140, 250) to (240, 250) the box is 120 by
    // 20 and the ends land at about (0.08, 0.5) and (0.92, 0.5).
    const QRectF box = QRectF(from, to).normalized().adjusted(-10, -10, 10, 10);
    auto unit = [&](QPointF p) {
        return QPointF((p.x() - box.left()) / box.width(), (p.y() - box.top()) / box.height());
    };
    CanvasElement e = make(CanvasElementKind::ofArrow(unit(from), unit(to)), box.center(), box.size(), color);
    e.arrowStyle = style;
    e.arrowHeadStyle = head;
    e.arrowBend = style == ArrowStyle::straight ? 0 : 0.3;
    e.lineWidth = 5;
    return e;
}

// invertedSecret reaches only the stripes, so two lists made with different values differ in the
// secret's picture and in nothing else.
inline QList<CanvasElement> elements(bool invertedSecret = false) {
    QList<CanvasElement> list;

    // The secret under the redactions.
    CanvasElement secret =
        make(CanvasElementKind::ofImage(stripes(QSize(256, 64), invertedSecret)), {144, 48}, {256, 64});
    // Rounded corners or a shadow would disturb the plain stripes. The picture has one pixel for
    // each point, so the stripes keep their width on the canvas.
    secret.cornerRadius = 0;
    secret.shadowEnabled = false;
    list.append(secret);
    const RedactionMode modes[] = {RedactionMode::blur, RedactionMode::pixelate, RedactionMode::block};
    // Modes and boxes are paired by index and must stay equally long and in the same order.
    for (int i = 0; i < 3; ++i) {
        const QRectF box = redactionRects().at(i);
        CanvasElement redaction =
            make(CanvasElementKind::of(Type::blur), box.center(), box.size(), Qt::black);
        redaction.redaction = modes[i];
        redaction.cornerRadius = redactionCornerRadius;
        list.append(redaction);
    }

    // A screenshot with a border and shadow, and a magnifier anchored to it.
    CanvasElement shot = make(CanvasElementKind::ofImage(screenshot(QSize(180, 110), QColor(88, 86, 214))),
                              {378, 72}, {180, 110});
    shot.cornerRadius = 10;
    shot.borderWidth = 2;
    list.append(shot);
    CanvasElement magnifier =
        make(CanvasElementKind::of(Type::magnifier), {430, 168}, {64, 64}, QColor(255, 255, 255));
    // Still the random id of the screenshot. It is the fifth element, so numberIdentifiers() turns
    // this into the id ending in 5.
    magnifier.anchoredTo = shot.id;
    magnifier.magnifierSource = QPointF(0.85, 0.35);
    magnifier.magnifierZoom = 2;
    list.append(magnifier);

    // Each frame.
    const FramePreset frames[] = {FramePreset::macWindow, FramePreset::browser, FramePreset::iPhone,
                                  FramePreset::macBook};
    // Presets, centres and accents are read with the same index. The boxes are 84 points wide,
    // which leaves 16 points between the upper two and 24 between the lower two.
    const QPointF frameCentres[] = {{300, 262}, {400, 262}, {296, 326}, {404, 326}};
    const QColor frameAccents[] = {QColor(52, 199, 89), QColor(0, 122, 255), QColor(255, 149, 0),
                                   QColor(175, 82, 222)};
    for (int i = 0; i < 4; ++i) {
        CanvasElement framed = make(CanvasElementKind::ofImage(screenshot(QSize(120, 80), frameAccents[i])),
                                    frameCentres[i], {84, 52});
        framed.framePreset = frames[i];
        framed.shadow = 10;
        list.append(framed);
    }

    // Text notes in every style; one with a backdrop, one with a leader, one in a bubble.
    CanvasElement sticker =
        textNote(QStringLiteral("Sticker"), {70, 112}, TextFontStyle::sticker, QColor(255, 204, 0));
    list.append(sticker);
    CanvasElement rounded =
        textNote(QStringLiteral("Rounded"), {190, 112}, TextFontStyle::rounded, Qt::white);
    rounded.textHasBackdrop = true;
    list.append(rounded);
    CanvasElement handwriting =
        textNote(QStringLiteral("Look here"), {80, 170}, TextFontStyle::handwriting, QColor(255, 45, 85));
    // A callout target is a point on the canvas, not an offset from the note, so it has to be
    // moved along when the note is.
    handwriting.calloutTarget = QPointF(136, 198);
    handwriting.calloutStyle = CalloutStyle::leader;
    list.append(handwriting);
    CanvasElement monospace =
        textNote(QStringLiteral("mono()"), {200, 170}, TextFontStyle::monospace, QColor(10, 132, 255), 18);
    monospace.calloutTarget = QPointF(214, 212);
    monospace.calloutStyle = CalloutStyle::bubble;
    monospace.textHasBackdrop = true;
    list.append(monospace);
    CanvasElement glass =
        textNote(QStringLiteral("Glass"), {70, 320}, TextFontStyle::rounded, QColor(120, 200, 255), 28);
    glass.material = SurfaceMaterial::liquidGlass;
    list.append(glass);

    // Arrows: every shaft style and every head.
    list.append(
        arrow({20, 210}, {110, 240}, ArrowStyle::straight, ArrowHeadStyle::single, QColor(255, 59, 48)));
    list.append(
        arrow({20, 260}, {120, 270}, ArrowStyle::arc, ArrowHeadStyle::doubleHead, QColor(255, 149, 0)));
    list.append(
        arrow({140, 250}, {240, 250}, ArrowStyle::handDrawn, ArrowHeadStyle::open, QColor(52, 199, 89)));
    list.append(
        arrow({140, 280}, {240, 300}, ArrowStyle::straight, ArrowHeadStyle::thick, QColor(0, 122, 255)));
    list.append(arrow({160, 340}, {250, 320}, ArrowStyle::arc, ArrowHeadStyle::tail, QColor(175, 82, 222)));
    CanvasElement glassArrow =
        arrow({290, 205}, {370, 185}, ArrowStyle::handDrawn, ArrowHeadStyle::single, QColor(255, 255, 255));
    glassArrow.material = SurfaceMaterial::liquidGlass;
    glassArrow.lineWidth = 8;
    list.append(glassArrow);

    // Line, highlights (marker band and smoothed stroke), freehand drawing.
    CanvasElement line =
        make(CanvasElementKind::ofLine({0, 0}, {1, 1}), {330, 150}, {36, 26}, QColor(90, 200, 250));
    line.lineWidth = 4;
    list.append(line);
    CanvasElement marker = make(CanvasElementKind::ofHighlight({{0, 0.5}, {1, 0.5}}), {380, 100}, {120, 16},
                                QColor(255, 230, 0));
    marker.lineWidth = 14;
    list.append(marker);
    CanvasElement curved = make(CanvasElementKind::ofHighlight({{0, 0.8}, {0.3, 0.2}, {0.6, 0.9}, {1, 0.3}}),
                                {130, 200}, {60, 24}, QColor(255, 120, 200));
    curved.lineWidth = 10;
    list.append(curved);
    CanvasElement drawing =
        make(CanvasElementKind::ofDraw({{0, 0.5}, {0.2, 0}, {0.4, 1}, {0.6, 0}, {0.8, 1}, {1, 0.5}}),
             {240, 345}, {60, 16}, QColor(255, 255, 255));
    drawing.lineWidth = 3;
    list.append(drawing);

    // Counters, solid and glass; shapes in each fill; an emoji.
    CanvasElement one = make(CanvasElementKind::ofCounter(1), {266, 100}, {30, 30}, QColor(255, 59, 48));
    list.append(one);
    CanvasElement two = make(CanvasElementKind::ofCounter(2), {266, 140}, {30, 30}, QColor(0, 122, 255));
    two.material = SurfaceMaterial::liquidGlass;
    list.append(two);
    CanvasElement frame =
        make(CanvasElementKind::of(Type::rectangle), {350, 72}, {70, 40}, QColor(255, 204, 0));
    frame.lineWidth = 3;
    frame.cornerRadius = 8;
    list.append(frame);
    CanvasElement tinted =
        make(CanvasElementKind::of(Type::rectangle), {140, 300}, {44, 30}, QColor(52, 199, 89));
    // The only rotated element of the canvas; the ellipse after it is the only one with reduced
    // opacity.
    tinted.fill = ShapeFill::both;
    tinted.lineWidth = 3;
    tinted.rotation = 0.3;
    list.append(tinted);
    CanvasElement ellipse =
        make(CanvasElementKind::of(Type::ellipse), {30, 300}, {30, 20}, QColor(175, 82, 222));
    ellipse.fill = ShapeFill::filled;
    ellipse.opacity = 0.8;
    list.append(ellipse);
    CanvasElement glassShape = make(CanvasElementKind::of(Type::ellipse), {200, 220}, {36, 36}, Qt::white);
    glassShape.fill = ShapeFill::filled;
    glassShape.material = SurfaceMaterial::liquidGlass;
    list.append(glassShape);
    CanvasElement emoji = make(CanvasElementKind::ofEmoji(QStringLiteral("\U0001F680")), {30, 140}, {30, 30});
    list.append(emoji);
    // Has to come last, once every element and anchor is in place. An element inserted further up
    // shifts the identifiers of all that follow it.
    numberIdentifiers(list);
    return list;
}

} // namespace EveryKindCanvas
