#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"

class PresetBackgroundView;

#include <QImage>
#include <QList>
#include <QPainter>
#include <QSizeF>
#include <QUuid>
#include <functional>
#include <optional>

// One painting path for the whole canvas: the editor paints it on screen at its zoom, and every
// exported picture is painted by it into an image at the export scale. Everything is drawn in
// canvas points; shadows, blurs and glass are made at the painter's own pixel density.

// The first image element's picture (background source and glass backdrops), or null.
QImage backgroundSourceImage(const QList<CanvasElement>& elements);

// The canvas background only, in canvas points at (0, 0, settings.size): solid, transparent (clear when
// `forExport`, else an 18-point checkerboard) or the gallery kinds through paintGalleryBackground
// (presets through `onScreen` when given, never waiting for a full render).
void paintCanvasBackground(QPainter& painter, const CanvasSettings& settings, const QImage& sourceImage,
                           std::optional<QSizeF> renderSize, bool forExport,
                           PresetBackgroundView* onScreen = nullptr);

// One element drawn as its kind draws it, placed on the canvas (position, rotation, opacity applied),
// in canvas points. `backdrop` is the liquid-glass backdrop (null when none). A hidden element
// draws nothing.
void paintElement(QPainter& painter, const CanvasElement& element, bool showShadow, const QImage& backdrop);

// What the canvas shows beneath part of it (for glass and redactions): the background (clear when
// `forExport` and transparent), then the elements at `indices` (ascending places in `elements`),
// each as the canvas draws it: a redaction over what lies beneath it, a magnifier with its host's
// picture, anything else with its callout tail and, when glass, over `glassBackdrop(index)`.
// `elements` and `settings` are the document's own; the painter works in canvas points.
void paintCanvasBeneath(QPainter& painter, const QList<CanvasElement>& elements, const QList<int>& indices,
                        const CanvasSettings& settings, const QImage& sourceImage, bool forExport,
                        const std::function<QImage(int index)>& glassBackdrop);

// The liquid-glass backdrop of an element for callers that hold the element but not its place in
// the list (the inline text editor): null unless it is glass and an element with its id is listed.
QImage glassBackdropImage(const CanvasElement& element, const QList<CanvasElement>& elements,
                          const CanvasSettings& settings, double pixelScale);

// Device pixels per canvas point for the painter's target (device pixel ratio times the world scale).
double painterPixelScale(const QPainter& painter);

// What one painting of a canvas shows. `elements` and `settings` are in the painter's coordinates
// (the editor hands copies scaled to its zoom); `redactionElements` and `redactionSettings` are the
// document's own, unscaled, in the same order, and are what redactions re-draw beneath them.
struct CanvasContent {
    QList<CanvasElement> elements;
    CanvasSettings settings;
    // A text note whose glyphs an inline editor shows instead; its callout tail is still drawn.
    std::optional<QUuid> suppressedTextID;
    // Document points to painter points.
    double zoom = 1;
    // The stroke being drawn, on top of everything, without shadow.
    std::optional<CanvasElement> highlightPreview;
    QList<CanvasElement> redactionElements;
    CanvasSettings redactionSettings;
    // The size preset backgrounds are rendered at; none: the canvas size.
    std::optional<QSizeF> backgroundRenderSize;
    // A picture for export: a transparent background stays clear instead of showing a checkerboard.
    bool forExport = false;
    // On screen: the view that shows a preset background, a quick stand-in first and the full
    // picture, rendered off the GUI thread, once its pictureChanged() asks for a repaint. The
    // painting widget owns it, one per canvas view. None: presets render on the spot (exports).
    PresetBackgroundView* presetBackgroundView = nullptr;

    // The document's canvas as an export shows it: zoom 1, its own lists as the redaction pair.
    static CanvasContent forDocument(const QList<CanvasElement>& elements, const CanvasSettings& settings);
    // The document's canvas as the editor shows it at `zoom`: every length scaled, the document's own
    // lists as the redaction pair, presets rendered at the canvas size.
    static CanvasContent zoomed(const QList<CanvasElement>& elements, const CanvasSettings& settings,
                                double zoom);
};

// The background, then every element in z-order, then the preview, clipped to the canvas's rounded
// shape, in the painter's current coordinates.
void paintCanvas(QPainter& painter, const CanvasContent& content);
