#include "Rendering/Painters/ElementPainter.h"

#include "Backgrounds/PictureFill.h"
#include "Document/Element/DocumentFonts.h"
#include "Document/Element/FullColourPicture.h"
#include "Document/Element/HighlightShape.h"
#include "Document/Element/TextMetrics.h"
#include "Rendering/Caches/ArrowBoundsCache.h"
#include "Rendering/Caches/ArrowRenderCache.h"
#include "Rendering/Caches/HighlightPathCache.h"
#include "Rendering/Caches/ShrunkPictureCache.h"
#include "Rendering/ElementRenderSignature.h"
#include "Rendering/Geometry/ContinuousCorners.h"
#include "Rendering/Geometry/Degrees.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/CroppedPicture.h"
#include "Rendering/Painters/FramedImagePainter.h"
#include "Rendering/Painters/LiquidGlassSurface.h"
#include "Rendering/Painters/PaintLayer.h"
#include "Rendering/Painters/PainterFont.h"
#include "Rendering/Painters/RasterLayer.h"
#include "Rendering/Painters/StrokeRuns.h"
#include "Rendering/Painters/TextNotePainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tbb/parallel_for.h>

namespace {

using Content = std::function<void(QPainter&)>;
using Type = CanvasElementKind::Type;

QPen strokePen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    QPen pen(color, width, Qt::SolidLine, cap, join);
    pen.setMiterLimit(10);
    return pen;
}

// A stroke drawn inside the shape's edge: the shape inset by half the width, stroked.
void strokeBorder(QPainter& painter, const QPainterPath& insetShape, const QColor& color, double width) {
    painter.strokePath(insetShape, strokePen(color, width, Qt::FlatCap, Qt::MiterJoin));
}

QPainterPath roundedBox(const QRectF& rect, double radius) {
    return continuousRoundedRect(rect, radius);
}

QPainterPath ellipseIn(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// Paints the element's content through the liquid-glass surface, its solid drawing being the
// silhouette the glass takes.
void paintThroughGlass(QPainter& painter, const CanvasElement& element, const QImage& backdrop,
                       bool showShadow, double edge, const Content& silhouette) {
    LiquidGlassStyle style;
    style.tint = element.color;
    style.edge = edge;
    style.showShadow = showShadow;
    paintLiquidGlass(painter, element.size, silhouette, backdrop, style);
}

bool isGlass(const CanvasElement& element) {
    return element.material == SurfaceMaterial::liquidGlass;
}

// What names the element's drawing for kept pictures of it: its look, unless it is glass, which is
// made from what lies beneath it.
std::optional<std::size_t> keptLook(const CanvasElement& element) {
    if (isGlass(element)) {
        return std::nullopt;
    }
    return lookHash(element);
}

double strokeGlassEdge(const CanvasElement& element) {
    return std::max(0.35, 0.16 * element.lineWidth);
}

QRectF grown(const QRectF& rect, double margin) {
    return rect.adjusted(-margin, -margin, margin, margin);
}

// Pictures shrunk by more than half are scaled down smoothly first, so that fine detail averages
// instead of aliasing; the result is drawn at (close to) its own pixel size. The key names that
// smaller copy; none when the picture is drawn as it is.
std::optional<ShrunkPictureKey> shrunkPictureKey(const QImage& picture, const QRectF& source, QSizeF pixels) {
    if (pixels.width() < 1 || pixels.height() < 1 || pixels.width() * 2 >= source.width() ||
        pixels.height() * 2 >= source.height()) {
        return std::nullopt;
    }
    return ShrunkPictureKey{picture.cacheKey(), source.toAlignedRect(),
                            pixels.toSize().expandedTo(QSize(1, 1))};
}

QImage shrunkPicture(const QImage& picture, const ShrunkPictureKey& key) {
    if (const auto kept = keptShrunkPictures().find(key)) {
        return kept->image;
    }
    // The whole picture is scaled as it is: a copy of it would only cost time and memory.
    // A palette picture would be scaled back into its palette, dithered: never one here.
    const QImage part = fullColourPicture(key.part == picture.rect() ? picture : picture.copy(key.part));
    QImage shrunk = part.scaled(key.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keptShrunkPictures().keep(key, {shrunk, {}});
    return shrunk;
}

void drawPicture(QPainter& painter, const QRectF& target, const QImage& picture, const QRectF& source) {
    if (const auto key = shrunkPictureKey(picture, source, target.size() * painterPixelScale(painter))) {
        if (const QImage shrunk = shrunkPicture(picture, *key); !shrunk.isNull()) {
            painter.drawImage(target, shrunk, QRectF(shrunk.rect()));
            return;
        }
    }
    painter.drawImage(target, picture, source);
}

// The picture filling the box (aspect kept, centred, overflow cut by the rounded clip), and its
// border drawn inside the clip's edge.
void paintPlainImage(QPainter& painter, const CanvasElement& element, const QRectF& box) {
    const QRectF source = croppedPixelRect(element);
    const double radius = limitedCornerRadius(element.cornerRadius, box.width(), box.height());
    if (!source.isEmpty()) {
        painter.save();
        painter.setClipPath(roundedBox(box, radius), Qt::IntersectClip);
        drawPicture(painter, aspectFillRect(source.size(), box), element.kind.image, source);
        painter.restore();
    }
    if (element.borderWidth > 0) {
        const double width = element.borderWidth;
        strokeBorder(painter, roundedBox(insetForStroke(box, width), std::max(0.0, radius - width / 2)),
                     element.borderColor, width);
    }
}

void paintImage(QPainter& painter, const CanvasElement& element, bool showShadow, const QRectF& box) {
    if (element.framePreset != FramePreset::none) {
        // A crop that keeps no pixels shows the chrome around an empty screen.
        const QImage picture = croppedImage(element);
        // Room for the frame's own shadow: its blur reaches 1.5 radii, moved down by 0.45 of one.
        const double shadowReach = std::isfinite(element.shadow) ? 2 * std::abs(element.shadow) : 0;
        paintGroup(painter, grown(box, 4 + shadowReach), element.opacity, {},
                   [&](QPainter& p) { paintFramedImage(p, element, picture, showShadow); });
        return;
    }
    DropShadow shadow;
    shadow.opacity = showShadow && element.shadowEnabled ? element.shadowOpacity : 0;
    shadow.radius = element.shadow;
    shadow.offset = QPointF(0, element.shadow * element.shadowOffset);
    // The shadow follows the picture's outline and its transparent pixels, whatever its colours.
    const QRectF shown = croppedPixelRect(element);
    const std::size_t looks = qHashMulti(
        0, element.kind.image.cacheKey(), shown.x(), shown.y(), shown.width(), shown.height(),
        element.cornerRadius, element.borderWidth, element.borderColor.rgba(), box.width(), box.height());
    // An opaque picture covers its rounded box whatever it shows: pictures of one size and shape cast
    // one shadow, made once for a thousand screenshots rather than blurred for each.
    std::optional<std::size_t> outline;
    if (!element.kind.image.hasAlphaChannel() && !shown.isEmpty()) {
        const QRectF filled = aspectFillRect(shown.size(), box);
        outline =
            qHashMulti(0, filled.width(), filled.height(), element.cornerRadius, element.borderWidth,
                       element.borderWidth > 0 ? element.borderColor.alpha() : 0, box.width(), box.height());
    }
    // The picture is clipped to its rounded box and its border drawn inside it.
    paintGroup(
        painter, box, element.opacity, shadow, [&](QPainter& p) { paintPlainImage(p, element, box); }, looks,
        outline, true);
}

void paintEmoji(QPainter& painter, const CanvasElement& element, bool showShadow, const QRectF& box) {
    const double size = 0.82 * std::min(box.width(), box.height());
    if (!(size > 0)) {
        return;
    }
    registerDocumentFonts();
    DropShadow shadow{showShadow ? 0.22 : 0, 8, QPointF(0, 4)};
    paintGroup(
        painter, grown(box, size * 0.3), element.opacity, shadow,
        [&](QPainter& p) {
            QFont font;
            font.setFamilies({emojiFontFamily()});
            p.setFont(fontInPainterUnits(p, font, size));
            p.setPen(element.color);
            p.drawText(grown(box, size), Qt::AlignCenter, element.kind.text);
        },
        keptLook(element));
}

// Lines and arrows share the shadow and the glass edge.
void paintStrokeShape(QPainter& painter, const CanvasElement& element, bool showShadow,
                      const QImage& backdrop, const QRectF& bounds, const Content& solid,
                      std::optional<std::size_t> look) {
    const bool glass = isGlass(element);
    DropShadow shadow{showShadow && !glass ? 0.24 : 0, 5, QPointF(0, 2)};
    paintGroup(
        painter, bounds, element.opacity, shadow,
        [&](QPainter& p) {
            if (glass) {
                paintThroughGlass(p, element, backdrop, showShadow, strokeGlassEdge(element), solid);
            } else {
                solid(p);
            }
        },
        look);
}

void paintLine(QPainter& painter, const CanvasElement& element, bool showShadow, const QImage& backdrop,
               const QRectF& box) {
    const QPointF start(box.left() + box.width() * element.kind.start.x(),
                        box.top() + box.height() * element.kind.start.y());
    const QPointF end(box.left() + box.width() * element.kind.end.x(),
                      box.top() + box.height() * element.kind.end.y());
    const QRectF bounds = grown(QRectF(start, end).normalized() | box, element.lineWidth);
    paintStrokeShape(
        painter, element, showShadow, backdrop, bounds,
        [&](QPainter& p) {
            p.setPen(strokePen(element.color, element.lineWidth, Qt::RoundCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawLine(start, end);
        },
        keptLook(element));
}

void paintArrow(QPainter& painter, const CanvasElement& element, bool showShadow, const QImage& backdrop,
                const QRectF& box) {
    // The geometry is built only when the arrow is drawn: a kept picture of it needs its area alone.
    std::optional<ArrowRender> built;
    const auto render = [&]() -> const ArrowRender& {
        if (!built) {
            built =
                ArrowRenderCache::shared().render(element, element.kind.start, element.kind.end, box.size());
        }
        return *built;
    };
    const std::optional<std::size_t> look = keptLook(element);
    const std::optional<std::size_t> area =
        look ? std::optional<std::size_t>(qHashMulti(*look, box.width(), box.height())) : std::nullopt;
    QRectF bounds;
    if (const std::optional<QRectF> kept = area ? ArrowBoundsCache::shared().find(*area) : std::nullopt) {
        bounds = kept->translated(box.topLeft());
    } else {
        bounds = box;
        for (const ArrowRender::Stroke& stroke : render().strokes) {
            bounds |= grown(stroke.path.boundingRect(), stroke.lineWidth);
        }
        for (const QPainterPath& fill : render().fills) {
            bounds |= grown(fill.boundingRect(), 1);
        }
        if (area) {
            ArrowBoundsCache::shared().keep(*area, bounds.translated(-box.topLeft()));
        }
    }
    paintStrokeShape(
        painter, element, showShadow, backdrop, bounds,
        [&](QPainter& p) {
            for (const ArrowRender::Stroke& stroke : render().strokes) {
                p.strokePath(stroke.path,
                             strokePen(element.color, stroke.lineWidth, Qt::RoundCap, Qt::RoundJoin));
            }
            for (const QPainterPath& fill : render().fills) {
                QPainterPath winding = fill;
                winding.setFillRule(Qt::WindingFill);
                p.fillPath(winding, element.color);
            }
        },
        look);
}

// A stroke drawn as one piece in a layer of its own, its outline filled in runs, so that a scribble
// of thousands of points costs time in proportion to its length, and where the stroke crosses
// itself the ink is laid once.
RasterLayer strokeLayer(const QPainter& painter, const QPainterPath& line, const QPen& pen) {
    const StrokeRuns runs = strokeRuns(line, pen, painterPixelScale(painter));
    RasterLayer layer(painter, grown(runs.bounds, 2));
    if (!layer.isNull()) {
        QImage ink = layer.blankImage();
        fillStrokeRuns(ink, layer.localToLayer(), runs, pen.color());
        layer.add(ink);
    }
    return layer;
}

// Two layers: the colour multiplied into what lies beneath (a highlighter's ink), and above it the
// same shape at the opacity of the colour's darkest channel, so that light colours stay visible
// on dark ground.
void paintHighlight(QPainter& painter, const CanvasElement& element, const QRectF& box) {
    const QList<QPointF>& points = element.kind.points;
    const double upper = colorMinimumComponent(element.color);
    const double opacity = std::clamp(element.opacity, 0.0, 1.0);
    auto paintTwice = [&](const std::function<void()>& paint) {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        paint();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(painter.opacity() * upper);
        if (upper > 0) {
            paint();
        }
        painter.restore();
    };
    if (isFlatHorizontalStroke(points)) {
        QPainterPath band = markerHighlightShapePath(points, box, element.lineWidth);
        band.setFillRule(Qt::WindingFill);
        paintTwice([&] { painter.fillPath(band, element.color); });
        return;
    }
    const QPainterPath line = HighlightPathCache::shared().path(points, box);
    const RasterLayer ink =
        strokeLayer(painter, line, strokePen(element.color, element.lineWidth, Qt::FlatCap, Qt::MiterJoin));
    paintTwice([&] { ink.composite(painter); });
}

void paintDrawing(QPainter& painter, const CanvasElement& element, const QRectF& box) {
    const QPainterPath path = highlightShapePath(element.kind.points, box);
    const RasterLayer ink =
        strokeLayer(painter, path, strokePen(element.color, element.lineWidth, Qt::RoundCap, Qt::RoundJoin));
    painter.save();
    painter.setOpacity(painter.opacity() *
                       (std::isfinite(element.opacity) ? std::clamp(element.opacity, 0.0, 1.0) : 1.0));
    ink.composite(painter);
    painter.restore();
}

void paintCounterNumber(QPainter& painter, const CanvasElement& element, const QRectF& box) {
    registerDocumentFonts();
    QFont font(roundedFontFamily());
    font.setWeight(QFont::Bold);
    double size = 0.52 * box.height();
    if (!(size > 0)) {
        return;
    }
    const QString text = QString::number(element.kind.number);
    font = fontInPainterUnits(painter, font, size);
    // Long numbers shrink to fit the badge, down to 0.4 of the size.
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    if (width > box.width() && width > 0) {
        font = fontInPainterUnits(painter, font, size * std::max(0.4, box.width() / width));
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(grown(box, box.width()), Qt::AlignCenter, text);
}

void paintCounter(QPainter& painter, const CanvasElement& element, bool showShadow, const QImage& backdrop,
                  const QRectF& box) {
    const bool glass = isGlass(element);
    const double ring = std::max(2.0, 0.04 * box.width());
    const Content circle = [&](QPainter& p) {
        p.fillPath(ellipseIn(box), element.color);
        if (!glass) {
            strokeBorder(p, ellipseIn(insetForStroke(box, ring)), QColor::fromRgbF(1, 1, 1, 0.9f), ring);
        }
    };
    DropShadow shadow{showShadow && !glass ? 0.3 : 0, 7, QPointF(0, 3)};
    paintGroup(
        painter, grown(box, 2), element.opacity, shadow,
        [&](QPainter& p) {
            if (glass) {
                paintThroughGlass(p, element, backdrop, showShadow, std::max(0.35, 0.055 * box.width()),
                                  circle);
            } else {
                circle(p);
            }
            DropShadow numberShadow{glass ? 0.35 : 0, 1.5, QPointF(0, 1)};
            paintGroup(p, grown(box, 2), 1, numberShadow,
                       [&](QPainter& q) { paintCounterNumber(q, element, box); });
        },
        keptLook(element));
}

void paintShape(QPainter& painter, const CanvasElement& element, const QImage& backdrop, const QRectF& box,
                bool showShadow) {
    const bool ellipse = element.isKind(Type::ellipse);
    const double radius = limitedCornerRadius(element.cornerRadius, box.width(), box.height());
    const double width = element.lineWidth;
    const Content stack = [&](QPainter& p) {
        if (element.fill != ShapeFill::stroke) {
            QColor fill = element.color;
            fill.setAlphaF(fill.alphaF() * (element.fill == ShapeFill::both ? 0.28f : 1.0f));
            p.fillPath(ellipse ? ellipseIn(box) : roundedBox(box, radius), fill);
        }
        if (element.fill != ShapeFill::filled) {
            const QRectF inset = insetForStroke(box, width);
            strokeBorder(p, ellipse ? ellipseIn(inset) : roundedBox(inset, std::max(0.0, radius - width / 2)),
                         element.color, width);
        }
    };
    paintGroup(
        painter, grown(box, 2), element.opacity, {},
        [&](QPainter& p) {
            if (isGlass(element)) {
                const double edge = element.fill == ShapeFill::filled
                                        ? std::max(0.35, 0.035 * std::min(box.width(), box.height()))
                                        : strokeGlassEdge(element);
                paintThroughGlass(p, element, backdrop, showShadow, edge, stack);
            } else {
                stack(p);
            }
        },
        keptLook(element));
}

void paintText(QPainter& painter, const CanvasElement& element, const QImage& backdrop, const QRectF& box) {
    // Glyphs, rims and plates may reach past the box by about half the font size.
    const double reach = 0.6 * std::max(0.0, element.fontSize) + 12;
    paintGroup(painter, grown(box, reach), element.opacity, {},
               [&](QPainter& p) { paintTextNote(p, element, backdrop); });
}

} // namespace

double colorMinimumComponent(const QColor& color) {
    const QColor rgb = color.toRgb();
    if (!rgb.isValid()) {
        return 0;
    }
    const double smallest = std::min({rgb.redF(), rgb.greenF(), rgb.blueF()});
    return std::clamp(smallest, 0.0, 1.0);
}

void paintElementContent(QPainter& painter, const CanvasElement& element, bool showShadow,
                         const QImage& backdrop) {
    const QRectF box(QPointF(0, 0), element.size);
    switch (element.type()) {
    case Type::image:
        paintImage(painter, element, showShadow, box);
        break;
    case Type::text:
        paintText(painter, element, backdrop, box);
        break;
    case Type::emoji:
        paintEmoji(painter, element, showShadow, box);
        break;
    case Type::arrow:
        paintArrow(painter, element, showShadow, backdrop, box);
        break;
    case Type::line:
        paintLine(painter, element, showShadow, backdrop, box);
        break;
    case Type::highlight:
        paintHighlight(painter, element, box);
        break;
    case Type::draw:
        paintDrawing(painter, element, box);
        break;
    case Type::counter:
        paintCounter(painter, element, showShadow, backdrop, box);
        break;
    case Type::rectangle:
    case Type::ellipse:
        paintShape(painter, element, backdrop, box, showShadow);
        break;
    case Type::blur:
    case Type::magnifier:
        // Drawn by the canvas painter with what lies beneath them; no content of their own.
        break;
    }
}

void placeElement(QPainter& painter, const CanvasElement& element) {
    painter.translate(element.position);
    painter.rotate(element.rotation * degreesPerRadian);
    painter.translate(-element.size.width() / 2, -element.size.height() / 2);
}

void paintElement(QPainter& painter, const CanvasElement& element, bool showShadow, const QImage& backdrop) {
    if (element.isHidden || !element.hasFiniteFrame() || element.size.width() < 0 ||
        element.size.height() < 0) {
        return;
    }
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    placeElement(painter, element);
    paintElementContent(painter, element, showShadow, backdrop);
    painter.restore();
}

void shrinkPicturesAhead(const QPainter& painter, const QList<CanvasElement>& elements) {
    const double pixelScale = painterPixelScale(painter);
    const QTransform device = pixelTransform(painter);
    const QRectF visible = visibleDeviceRect(painter);
    QHash<ShrunkPictureKey, QImage> wanted;
    for (const CanvasElement& element : elements) {
        // As paintImage draws a plain picture; a framed one is drawn at its screen's size, as it comes.
        if (element.type() != Type::image || element.isHidden || !element.hasFiniteFrame() ||
            element.framePreset != FramePreset::none) {
            continue;
        }
        const QRectF source = croppedPixelRect(element);
        if (source.isEmpty()) {
            continue;
        }
        const QRectF box(QPointF(0, 0), element.size);
        // Only what shows: one out of sight is left out of its layer and never drawn.
        QTransform place;
        place.translate(element.position.x(), element.position.y());
        place.rotate(element.rotation * degreesPerRadian);
        place.translate(-element.size.width() / 2, -element.size.height() / 2);
        if (!(place * device).mapRect(box).intersects(visible)) {
            continue;
        }
        const auto key = shrunkPictureKey(element.kind.image, source,
                                          aspectFillRect(source.size(), box).size() * pixelScale);
        // Only the small copies are made at once: a palette picture widened or a crop copied on
        // every core together would raise a one-shot render's peak.
        if (key && key->part == element.kind.image.rect() && element.kind.image.depth() >= 32 &&
            !wanted.contains(*key) && !keptShrunkPictures().find(*key)) {
            wanted.insert(*key, element.kind.image);
        }
    }
    if (wanted.size() < 2) {
        return;
    }
    const QList<ShrunkPictureKey> keys = wanted.keys();
    tbb::parallel_for(qsizetype(0), keys.size(),
                      [&](qsizetype index) { shrunkPicture(wanted.value(keys.at(index)), keys.at(index)); });
}
