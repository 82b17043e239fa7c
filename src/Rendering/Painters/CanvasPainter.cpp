/*
 * Paints the canvas from back to front and sends each element to the painter for its kind.
 * CanvasContent carries two matching pairs of elements and settings: one in painter coordinates
 * for ordinary drawing, one in document coordinates for redactions, linked by list index.
 * paintCanvas draws the whole picture from it, while paintCanvasBeneath draws a chosen set of
 * elements over the background, without the rounded clip or the preview. The list order is the
 * stacking order, so an index also tells what lies beneath an element.
 */
#include "Rendering/Painters/CanvasPainter.h"

#include "Backgrounds/GalleryBackground.h"
#include "Rendering/Caches/GlassBackdropCache.h"
#include "Rendering/Geometry/ContinuousCorners.h"
#include "Rendering/Painters/CalloutTailPainter.h"
#include "Rendering/Painters/Checkerboard.h"
#include "Rendering/Painters/ElementPainter.h"
#include "Rendering/Painters/MagnifierPainter.h"
#include "Rendering/Painters/PaintLayer.h"
#include "Rendering/Painters/RedactionPainter.h"

namespace {

using Type = CanvasElementKind::Type;

// The material is tested first, so elements that are not glass get a null image without touching
// the shared cache.
QImage glassBackdrop(const CanvasElement& element, const QList<CanvasElement>& elements, int index,
                     const CanvasSettings& settings, const QImage& sourceImage, double pixelScale) {
    if (element.material != SurfaceMaterial::liquidGlass) {
        return {};
    }
    return GlassBackdropCache::shared().backdrop(element, elements, index, settings, sourceImage, pixelScale);
}

} // namespace

// The first image element decides even when it is hidden or its own picture is null; later images
// are not tried.
QImage backgroundSourceImage(const QList<CanvasElement>& elements) {
    for (const CanvasElement& element : elements) {
        if (element.isKind(Type::image)) {
            return element.kind.image;
        }
    }
    return {};
}

// Looks up the index because the backdrop depends on the element's place in the stack. The element
// handed in is passed on, not the listed one with the same id, so a caller's newer position or
// size is what counts.
QImage glassBackdropImage(const CanvasElement& element, const QList<CanvasElement>& elements,
                          const CanvasSettings& settings, double pixelScale) {
    for (int index = 0; index < elements.size(); ++index) {
        if (elements.at(index).id == element.id) {
            return glassBackdrop(element, elements, index, settings, backgroundSourceImage(elements),
                                 pixelScale);
        }
    }
    return {};
}

// The square root of the transform's area factor, so rotation leaves it unchanged: zoom 1.5 on a
// display of ratio 2 gives 3. Unequal scales yield their geometric mean.
double painterPixelScale(const QPainter& painter) {
    return transformPixelScale(painter.deviceTransform());
}

void paintCanvasBackground(QPainter& painter, const CanvasSettings& settings, const QImage& sourceImage,
                           std::optional<QSizeF> renderSize, bool forExport, PresetBackgroundView* onScreen) {
    const QRectF area(QPointF(0, 0), settings.size);
    switch (settings.background) {
    case CanvasBackground::solid:
        painter.fillRect(area, settings.solidColor);
        break;
    case CanvasBackground::transparent:
        if (!forExport) {
            Checkerboard::draw(painter, settings.size, Checkerboard::standardTile);
        }
        break;
    // These four kinds share one painter, which receives the settings and also the pixel scale, so
    // that it can work at the target's density.
    case CanvasBackground::preset:
    case CanvasBackground::image:
    case CanvasBackground::blurred:
    case CanvasBackground::saved:
        paintGalleryBackground(painter, settings, sourceImage, renderSize, painterPixelScale(painter),
                               onScreen);
        break;
    }
}

// `indices` alone decides what appears and in which order; each must be a valid place in
// `elements`, as `at` does not accept others. Hidden elements are not filtered here as they are in
// paintCanvas.
void paintCanvasBeneath(QPainter& painter, const QList<CanvasElement>& elements, const QList<int>& indices,
                        const CanvasSettings& settings, const QImage& sourceImage, bool forExport,
                        const std::function<QImage(int index)>& glassBackdrop) {
    paintCanvasBackground(painter, settings, sourceImage, std::nullopt, forExport);
    const bool showShadow = settings.showShadow;
    for (const int index : indices) {
        const CanvasElement& element = elements.at(index);
        if (element.isKind(Type::blur)) {
            // The lists are the document's own, so the redaction needs no scaling and the zoom is
            // 1.
            paintRedaction(painter, element, elements, index, settings, 1);
        } else if (element.isKind(Type::magnifier)) {
            paintMagnifier(painter, element, findElement(elements, element.anchoredTo), elements, settings,
                           showShadow);
        } else {
            // The tail goes first so that the note covers the end that reaches it. The callback is
            // called for glass elements only.
            paintCalloutTail(painter, element, showShadow);
            paintElement(painter, element, showShadow,
                         element.material == SurfaceMaterial::liquidGlass ? glassBackdrop(index) : QImage());
        }
    }
}

CanvasContent CanvasContent::forDocument(const QList<CanvasElement>& elements,
                                         const CanvasSettings& settings) {
    CanvasContent content;
    content.elements = elements;
    content.settings = settings;
    content.redactionElements = elements;
    content.redactionSettings = settings;
    content.backgroundRenderSize = settings.size;
    content.forExport = true;
    return content;
}

// Scales one copy of the document for drawing and keeps the other as it is for redactions. For a
// canvas of 800 x 600 at zoom 1.5, settings.size becomes 1200 x 900 while backgroundRenderSize
// stays 800 x 600. A length added to CanvasSettings has to be scaled here too, or it would keep
// its size while the rest of the canvas grows.
CanvasContent CanvasContent::zoomed(const QList<CanvasElement>& elements, const CanvasSettings& settings,
                                    double zoom) {
    CanvasContent content;
    content.settings = settings;
    content.redactionElements = elements;
    content.elements = elements;
    if (zoom != 1) {
        for (CanvasElement& element : content.elements) {
            element = element.scaled(zoom);
        }
        content.settings.size *= zoom;
        content.settings.padding *= zoom;
        content.settings.gap *= zoom;
        content.settings.cornerRadius *= zoom;
    }
    content.zoom = zoom;
    content.redactionSettings = settings;
    content.backgroundRenderSize = settings.size;
    return content;
}

void paintCanvas(QPainter& painter, const CanvasContent& content) {
    const CanvasSettings& settings = content.settings;
    const QList<CanvasElement>& elements = content.elements;
    const bool showShadow = settings.showShadow;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    // Intersecting keeps any clip the caller has set, such as the area being repainted, instead of
    // replacing it. The final restore removes it again.
    painter.setClipPath(continuousRoundedRect(QRectF(QPointF(0, 0), settings.size), settings.cornerRadius),
                        Qt::IntersectClip);

    // Found once and shared by the background and all glass backdrops of this painting.
    const QImage sourceImage = backgroundSourceImage(elements);
    paintCanvasBackground(painter, settings, sourceImage, content.backgroundRenderSize, content.forExport,
                          content.presetBackgroundView);

    const double pixelScale = painterPixelScale(painter);
    shrinkPicturesAhead(painter, elements);
    for (int index = 0; index < elements.size(); ++index) {
        const CanvasElement& element = elements.at(index);
        // Skips the element's callout tail as well, since that is drawn further down.
        if (element.isHidden) {
            continue;
        }
        if (element.isKind(Type::blur)) {
            // The same index must mean the same element in both lists. The redaction gets document
            // coordinates together with the zoom, so it can re-create what lies beneath it from
            // unscaled data.
            if (index < content.redactionElements.size()) {
                paintRedaction(painter, content.redactionElements.at(index), content.redactionElements, index,
                               content.redactionSettings, content.zoom);
            } else {
                // A caller that broke the pairing still gets the area covered, from its own lists.
                paintRedaction(painter, element, elements, index, settings, 1);
            }
            continue;
        }
        if (element.isKind(Type::magnifier)) {
            paintMagnifier(painter, element, findElement(elements, element.anchoredTo), elements, settings,
                           showShadow);
            continue;
        }
        // Comes before the suppression test below, so the tail stays visible while an inline
        // editor stands in for the note's text.
        paintCalloutTail(painter, element, showShadow);
        if (content.suppressedTextID && element.id == *content.suppressedTextID) {
            continue;
        }
        paintElement(painter, element, showShadow,
                     glassBackdrop(element, elements, index, settings, sourceImage, pixelScale));
    }
    // Drawn after the loop to lie above all elements, but before the restore, so the canvas's
    // rounded clip still cuts it.
    if (content.highlightPreview) {
        paintElement(painter, *content.highlightPreview, false, QImage());
    }
    painter.restore();
}
