#include "Editor/Widgets/Canvas/CanvasView.h"

#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/PresetBackground.h"
#include "Backgrounds/PresetBackgroundView.h"
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Overlays/CanvasDamage.h"
#include "Editor/Overlays/CanvasOverlays.h"
#include "Editor/Overlays/CoarseRegion.h"
#include "Editor/View/CanvasReadout.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasBackgroundLayer.h"
#include "Editor/Widgets/Canvas/CanvasPointer.h"
#include "Editor/Widgets/Canvas/CropOverlay.h"
#include "Editor/Widgets/Canvas/InlineTextEditor.h"
#include "Editor/Widgets/Canvas/MagnifierSourceAccessibility.h"
#include "Editor/Widgets/Canvas/PictureDropTarget.h"
#include "Editor/Widgets/Workspace/WorkspaceBackdrop.h"
#include "Platform/FreedMemoryReturn.h"
#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/WorkerThreads.h"
#include "Rendering/Caches/IdleMemoryRelease.h"
#include "Rendering/Geometry/ContinuousCorners.h"
#include "Rendering/Painters/CanvasPainter.h"
#include "Rendering/Painters/PaintLayer.h"
#include "Rendering/Painters/TransparentFill.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <qdrawutil.h>
#include <utility>

namespace {

constexpr double shadowOpacity = 0.42;
constexpr double shadowRadius = 42;
constexpr double shadowOffsetY = 20;

// The elements alone, zoomed, on a transparent canvas: a layer that goes over the background.
CanvasContent elementsOnly(const QList<CanvasElement>& elements, const CanvasSettings& settings, double zoom,
                           const std::optional<QUuid>& suppressedTextID) {
    CanvasContent content = CanvasContent::zoomed(elements, settings, zoom);
    content.suppressedTextID = suppressedTextID;
    content.settings.background = CanvasBackground::transparent;
    content.forExport = true;
    return content;
}

// What the painter draws for the elements [first, last) of those shown, at the document's zoom,
// a preset background through `presets`. With `clearBackground` the background is left out, for a
// layer drawn over another.
CanvasContent zoomedContent(const CanvasDocument& document, const QList<CanvasElement>& elements,
                            qsizetype first, qsizetype last, bool clearBackground,
                            PresetBackgroundView* presets) {
    const QList<CanvasElement> part = elements.mid(first, last - first);
    if (clearBackground) {
        return elementsOnly(part, document.settings(), document.zoom(), document.editingTextID());
    }
    CanvasContent content = CanvasContent::zoomed(part, document.settings(), document.zoom());
    content.suppressedTextID = document.editingTextID();
    content.presetBackgroundView = presets;
    return content;
}

// The element moved by `shift`, with the point its callout aims at.
CanvasElement movedBy(CanvasElement element, QPointF shift) {
    element.position += shift;
    if (element.calloutTarget) {
        *element.calloutTarget += shift;
    }
    return element;
}

// Canvases with at least this many elements are drawn exactly on a worker thread.
constexpr qsizetype manyElements = 1000;
// A selection with at least this many elements there has its outlines drawn from a kept picture.
constexpr qsizetype manyOutlines = 200;

// How far the elements of `before` all moved alike to become `after`: the same elements in the same
// order, alike but for their place. Places count to a millionth of a point, as shapes fitted again
// to what they are tied to come out a rounding error apart.
std::optional<QPointF> movedAlike(const PickedElements& before, const PickedElements& after) {
    if (before.size() != after.size() || before.isEmpty()) {
        return std::nullopt;
    }
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
    };
    const QPointF shift = after.first().position - before.first().position;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const CanvasElement& now = after[i];
        if (before[i].id != now.id) {
            return std::nullopt;
        }
        CanvasElement moved = movedBy(before[i], shift);
        if (!near(moved.position, now.position)) {
            return std::nullopt;
        }
        moved.position = now.position;
        if (near(QPointF(moved.size.width(), moved.size.height()),
                 QPointF(now.size.width(), now.size.height()))) {
            moved.size = now.size;
        }
        if (near(moved.kind.start, now.kind.start) && near(moved.kind.end, now.kind.end)) {
            moved.kind.start = now.kind.start;
            moved.kind.end = now.kind.end;
        }
        if (moved.calloutTarget && now.calloutTarget && near(*moved.calloutTarget, *now.calloutTarget)) {
            moved.calloutTarget = now.calloutTarget;
        }
        if (!(moved == now)) {
            return std::nullopt;
        }
    }
    return shift;
}

// The one place where `after` differs from `before`, when the two hold the same elements in the
// same order and exactly one of them changed (a drag).
std::optional<qsizetype> singleChange(const QList<CanvasElement>& before, const QList<CanvasElement>& after) {
    if (before.size() != after.size()) {
        return std::nullopt;
    }
    std::optional<qsizetype> changed;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (before[i].id != after[i].id) {
            return std::nullopt;
        }
        if (!(before[i] == after[i])) {
            if (changed) {
                return std::nullopt;
            }
            changed = i;
        }
    }
    return changed;
}

// Elements drawn from what lies beneath them (a highlighter multiplies into it): they cannot be
// kept apart from it in a layer.
bool drawsFromBeneath(const CanvasElement& element) {
    using Type = CanvasElementKind::Type;
    return element.isKind(Type::blur) || element.isKind(Type::magnifier) || element.isKind(Type::highlight) ||
           element.material == SurfaceMaterial::liquidGlass;
}

// The content painted over a live frame of its changing background: the frame stands in for the
// background, also beneath blurs and glass.
CanvasContent overLiveFrame(CanvasContent content, const QImage& frame) {
    const std::shared_ptr<const CustomBackgroundImage> picture = CustomBackgroundImage::fromPicture(frame);
    for (CanvasSettings* settings : {&content.settings, &content.redactionSettings}) {
        settings->background = CanvasBackground::image;
        settings->customImage = picture;
    }
    content.presetBackgroundView = nullptr;
    return content;
}

// Whether an element is made from what lies around it (a redaction, a magnifier, glass): drawing
// any part of the canvas then takes every element.
bool readsAround(const CanvasElement& element) {
    using Type = CanvasElementKind::Type;
    return element.isKind(Type::blur) || element.isKind(Type::magnifier) ||
           element.material == SurfaceMaterial::liquidGlass;
}

// The pixels an element paints, in a picture whose top-left corner lies at `corner` from the
// canvas's, at `zoom`, with the rim smoothing reaches.
QRect paintedPixels(const CanvasElement& element, const QList<CanvasElement>& elements, double zoom,
                    QPoint corner) {
    const QRectF area = CanvasDamage::paintedArea(element, elements);
    return QRectF(area.topLeft() * zoom, area.size() * zoom)
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2)
        .translated(-corner);
}

// The elements that paint into `region` (pixels of a picture whose top-left corner lies at
// `corner` from the canvas's, at `zoom`), in their order: the others leave it as it is, and
// drawing them all, each with its shadow, would cost as much as the whole picture. Pictures stay,
// as the backdrop may be made from the first; with an element made from what lies around it
// every element stays.
QList<CanvasElement> elementsReaching(const QList<CanvasElement>& elements, const QRegion& region,
                                      double zoom, QPoint corner) {
    if (std::any_of(elements.begin(), elements.end(), readsAround)) {
        return elements;
    }
    QList<CanvasElement> reaching;
    for (const CanvasElement& element : elements) {
        if (element.isKind(CanvasElementKind::Type::image) ||
            region.intersects(paintedPixels(element, elements, zoom, corner))) {
            reaching.append(element);
        }
    }
    return reaching;
}

// The rectangles joined where they overlap, each widened to multiples of four pixels (whole device
// pixels at the common pixel ratios), until none overlap.
QList<QRect> joinedParts(const QList<QRect>& rects) {
    const auto down = [](int value) { return int(std::floor(value / 4.0)) * 4; };
    const auto up = [](int value) { return int(std::ceil(value / 4.0)) * 4; };
    QList<QRect> parts;
    for (const QRect& rect : rects) {
        if (rect.isEmpty()) {
            continue;
        }
        QRect part(QPoint(down(rect.left()), down(rect.top())),
                   QPoint(up(rect.right() + 1), up(rect.bottom() + 1)) - QPoint(1, 1));
        for (qsizetype i = 0; i < parts.size();) {
            if (parts[i].intersects(part)) {
                part |= parts.takeAt(i);
                i = 0;
            } else {
                ++i;
            }
        }
        parts.append(part);
    }
    return parts;
}

// The part `area` (view pixels from the canvas's top-left corner) of the canvas, as a picture a
// worker thread may paint into.
QImage renderImage(const CanvasContent& content, qreal ratio, const QRect& area) {
    QImage layer = ElementsPictureWorker::clearPicture(ratio, area);
    QPainter painter(&layer);
    painter.translate(-area.topLeft());
    paintCanvas(painter, content);
    return layer;
}

// A clear picture of the part `area` (view pixels from the canvas's top-left corner) of the canvas.
QPixmap clearLayer(qreal ratio, const QRect& area) {
    // In zeroed memory: only the pages drawn on are ever touched, where clearing a picture of the
    // whole view faults in all of them at once on this thread.
    QImage picture = newTransparentImage((QSizeF(area.size()) * ratio).toSize() + QSize(1, 1));
    picture.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(picture));
}

// The device pixels of a picture of `area`, with the one past its edge that smoothing reaches.
QSize layerPixels(qreal ratio, const QRect& area) {
    return (QSizeF(area.size()) * ratio).toSize() + QSize(1, 1);
}

// Whether `layer` has room for a picture of `area`: a run's pictures are drawn into memory kept
// from earlier ones, which may be larger.
bool holdsLayer(const QPixmap& layer, qreal ratio, const QRect& area) {
    const QSize pixels = layerPixels(ratio, area);
    return !layer.isNull() && layer.devicePixelRatio() == ratio && layer.width() >= pixels.width() &&
           layer.height() >= pixels.height();
}

// A clear picture with room for one of `area` and to spare, so that the next pictures of a run, a
// little larger as the canvas grows or narrower as its edge comes into view, take its memory again
// rather than each being allocated and faulted in anew: that costs a frame more than all it draws.
// Made on any thread.
QImage roomyPicture(qreal ratio, const QRect& area) {
    constexpr int step = 128;
    const QSize pixels = layerPixels(ratio, area);
    // In zeroed memory, so that making it touches none of its pages: made on the GUI thread, those
    // the run draws on are faulted in as it draws, the rest never.
    QImage layer = newTransparentImage(
        QSize((pixels.width() + step - 1) / step * step, (pixels.height() + step - 1) / step * step));
    layer.setDevicePixelRatio(ratio);
    return layer;
}

QPixmap roomyLayer(qreal ratio, const QRect& area) {
    return QPixmap::fromImage(roomyPicture(ratio, area));
}

// Draws the part of `layer` that holds the picture of `area`, where that area lies.
void drawLayerPart(QPainter& painter, const QPixmap& layer, qreal ratio, const QRect& area) {
    const QSizeF pixels(layerPixels(ratio, area));
    painter.drawPixmap(QRectF(QPointF(area.topLeft()), pixels / ratio), layer, QRectF(QPointF(0, 0), pixels));
}

// The part `area` (view pixels from the canvas's top-left corner) of the canvas.
QPixmap renderLayer(const CanvasContent& content, qreal ratio, const QRect& area) {
    QPixmap layer = clearLayer(ratio, area);
    QPainter painter(&layer);
    painter.translate(-area.topLeft());
    paintCanvas(painter, content);
    return layer;
}

} // namespace

CanvasView::CanvasView(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake,
                       QWidget* parent)
    : QWidget(parent), m_document(document), m_viewport(viewport) {
    setObjectName(QStringLiteral("vistrola.canvas"));
    MagnifierSourceAccessibility::install();
    m_drop = new PictureDropTarget(intake, *this);
    m_pointer = new CanvasPointer(document, CanvasReadout::shared(), *this);
    new CropOverlay(
        document, [this] { return canvasRect(); }, *this);
    auto* noteEditor = new InlineTextEditor(
        document, [this] { return canvasRect(); }, *this);
    connect(m_pointer, &CanvasPointer::textFocusReturned, noteEditor, &InlineTextEditor::refocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    const auto repaint = [this] { update(); };
    connect(&document, &CanvasDocument::elementsChanged, this, &CanvasView::updateDamage);
    connect(&document, &CanvasDocument::settingsChanged, this, repaint);
    connect(&document, &CanvasDocument::zoomChanged, this, repaint);
    connect(&document, &CanvasDocument::panOffsetChanged, this, repaint);
    connect(&document, &CanvasDocument::editingTextIDChanged, this, repaint);
    // With the draw tool the view is the surface that takes the strokes.
    const auto nameSurface = [this] {
        setAccessibleNameQuietly(
            *this, m_document.tool() == EditorTool::draw ? QStringLiteral("Drawing canvas") : QString());
    };
    connect(&document, &CanvasDocument::toolChanged, this, nameSurface);
    nameSurface();
    connect(m_pointer, &CanvasPointer::overlaysChanged, this, &CanvasView::updateDamage);
    m_background = new CanvasBackgroundLayer(document, *this, [this] { return canvasRect(); });
    connect(m_background, &CanvasBackgroundLayer::overlayChanged, this, repaint);
    connect(m_background, &CanvasBackgroundLayer::backgroundChanged, this, [this] {
        m_layers.reset();
        m_whole.reset();
        update();
    });
    m_worker = new ElementsPictureWorker(
        [this](ElementsPictureWorker::Pictures pictures) { takePictures(std::move(pictures)); }, this);
    // As long as a changing background waits for its size to rest before it renders again.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(PresetBackgroundModel::debounceMilliseconds);
    connect(m_settle, &QTimer::timeout, this, [this] {
        m_exactDue = true;
        update();
    });
    m_spareRest = new QTimer(this);
    m_spareRest->setSingleShot(true);
    m_spareRest->setInterval(IdleMemoryRelease::delayMilliseconds);
    connect(m_spareRest, &QTimer::timeout, this, [this] {
        // Made on a worker thread, in that thread's heap, which keeps what is freed there unless told.
        if (!m_elementsLayer && !m_spareLayer.isNull()) {
            const FreedMemoryReturn returned;
            m_spareLayer = QPixmap();
        }
    });
    m_partsRest = new QTimer(this);
    m_partsRest->setSingleShot(true);
    m_partsRest->setInterval(IdleMemoryRelease::delayMilliseconds);
    connect(m_partsRest, &QTimer::timeout, this, [this] {
        if (!m_exactParts || m_exactPartsDrawn < m_exactParts->elements.size()) {
            return;
        }
        if (m_document.settings().background == CanvasBackground::preset &&
            !m_background->presetView()->showsFinishedPicture()) {
            // The finished background is still on its way, to go under these elements.
            m_partsRest->start();
            return;
        }
        // Freed on the GUI thread, but into the heap's middle, which only a trim hands back.
        const FreedMemoryReturn returned;
        m_exactParts.reset();
    });
    m_wholeRest = new QTimer(this);
    m_wholeRest->setSingleShot(true);
    m_wholeRest->setInterval(IdleMemoryRelease::delayMilliseconds);
    connect(m_wholeRest, &QTimer::timeout, this, &CanvasView::releaseRestingPicture);
}

void CanvasView::releaseRestingPicture() {
    // A run and the worker's pictures build on it; many elements would be drawn whole again for
    // the next small change.
    if (!m_whole || m_catchingUp || m_awaitingWorker || drawsOnWorker(m_whole->elements)) {
        return;
    }
    const FreedMemoryReturn returned;
    m_whole.reset();
}

void CanvasView::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT contextMenuRequested(m_document.canvasPoint(event->pos(), size()), event->globalPos());
    event->accept();
}

QRectF CanvasView::canvasRect() const {
    const double zoom = m_document.zoom();
    const QSizeF size = m_document.settings().size * zoom;
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) +
                           QPointF(m_document.panOffset().width(), m_document.panOffset().height());
    // On whole pixels, so the kept layers are copied without resampling.
    const QPointF topLeft = centre - QPointF(size.width() / 2, size.height() / 2);
    return QRectF(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), size);
}

void CanvasView::paintCanvasShadow(QPainter& painter, const QRectF& canvas, double exactRadius) {
    // A blurred rounded square cut into nine pieces: the corners stay, the edges stretch. Each
    // piece reaches `blur` into the shape, where the shadow is at full strength.
    // On whole pixels: blurred this much a fraction of a pixel never shows, and the patch is not
    // blurred again on the GUI thread for every step of a zoom (each slice of pictures placed
    // zooms the canvas out a little).
    const double radius = std::round(exactRadius);
    const int blur = int(std::ceil(shadowRadius * 1.5));
    const int corner = int(std::ceil(radius));
    const int margin = 2 * blur + corner;
    const qreal ratio = devicePixelRatioF();
    if (m_shadowPatch.isNull() || m_shadowPatchRadius != radius ||
        m_shadowPatch.devicePixelRatio() != ratio) {
        const int side = 2 * margin + 1;
        QImage shape(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        shape.setDevicePixelRatio(ratio);
        shape.fill(Qt::transparent);
        QPainter shapePainter(&shape);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.setPen(Qt::NoPen);
        shapePainter.setBrush(Qt::black);
        shapePainter.drawRoundedRect(QRectF(blur, blur, side - 2 * blur, side - 2 * blur), radius, radius);
        shapePainter.end();
        QImage shadow = shadowOf(shape, shadowOpacity, shadowRadius / 2 * ratio);
        shadow.setDevicePixelRatio(ratio);
        m_shadowPatch = QPixmap::fromImage(shadow);
        m_shadowPatchRadius = radius;
    }
    const QMargins margins(margin, margin, margin, margin);
    const QRect target =
        canvas.translated(0, shadowOffsetY).adjusted(-blur, -blur, blur, blur).toAlignedRect();
    if (target.width() < 2 * margin || target.height() < 2 * margin) {
        painter.drawPixmap(target, m_shadowPatch);
        return;
    }
    // The stretched pieces are one pixel long and match their neighbours, so they scale alike
    // without smoothing, and unsmoothed scaling is a plain copy rather than a filtered draw.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    qDrawBorderPixmap(&painter, target, margins, m_shadowPatch);
    painter.restore();
}

bool CanvasView::LayerKey::matches(const CanvasDocument& document, qreal ratio, const QRect& shown) const {
    return zoom == document.zoom() && pixelRatio == ratio && suppressedTextID == document.editingTextID() &&
           settings == document.settings() && area.contains(shown);
}

CanvasView::LayerKey CanvasView::currentLayerKey(const QRect& area) const {
    return LayerKey{m_document.zoom(), devicePixelRatioF(), m_document.editingTextID(), m_document.settings(),
                    area};
}

QRect CanvasView::wholeCanvasArea() const {
    return QRectF(QPointF(0, 0), m_document.settings().size * m_document.zoom()).toAlignedRect();
}

QRect CanvasView::shownArea(int margin) const {
    const QPoint topLeft = canvasRect().topLeft().toPoint();
    return wholeCanvasArea().intersected(
        rect().translated(-topLeft).adjusted(-margin, -margin, margin, margin));
}

QRect CanvasView::keptArea() const {
    // What shows and a band around it, so that small pans show kept pixels.
    return shownArea(128);
}

void CanvasView::paintCanvasContent(QPainter& painter, QPointF origin, const QRegion& region) {
    const QList<CanvasElement> elements = m_pointer->displayedElements();
    const qreal ratio = devicePixelRatioF();
    const auto layersHold = [&](qsizetype index) {
        return m_layers && m_layers->key.matches(m_document, ratio, shownArea(0)) &&
               m_layers->index == index && m_layers->below == elements.mid(0, index) &&
               m_layers->above == elements.mid(index + 1);
    };
    std::optional<qsizetype> moving = singleChange(m_lastElements, elements);
    // A frame in the middle of a drag that changes nothing keeps the layers of the drag.
    const bool resting = !moving && m_layers && elements == m_lastElements && layersHold(m_layers->index);
    if (resting) {
        moving = m_layers->index;
    }
    m_lastElements = elements;
    bool layered = moving && !std::any_of(elements.begin() + *moving, elements.end(), drawsFromBeneath);
    if (layered && m_document.settings().background == CanvasBackground::blurred) {
        // A blurred backdrop is made from the first picture, which must then lie in the lower layer.
        const auto firstImage = std::find_if(elements.begin(), elements.end(), [](const CanvasElement& e) {
            return e.isKind(CanvasElementKind::Type::image);
        });
        layered = firstImage == elements.end() || firstImage - elements.begin() < *moving;
    }
    if (layered) {
        // While one element moves, what lies under and over it comes from two kept layers.
        const qsizetype index = *moving;
        if (!layersHold(index)) {
            const QRect area = keptArea();
            m_layers = Layers{
                currentLayerKey(area), index, elements.mid(0, index), elements.mid(index + 1),
                renderLayer(zoomedContent(m_document, elements, 0, index, false, m_background->presetView()),
                            ratio, area),
                // Nothing above the topmost element, the one a nudge after adding it moves.
                index + 1 == elements.size() ? QPixmap()
                                             : renderLayer(zoomedContent(m_document, elements, index + 1,
                                                                         elements.size(), true, nullptr),
                                                           ratio, area),
                MovingElementSprite()};
        }
        const QPointF layerOrigin = origin + m_layers->key.area.topLeft();
        painter.drawPixmap(layerOrigin, m_layers->belowPixmap);
        MovingElementSprite& sprite = m_layers->sprite;
        const CanvasElement& moved = elements[index];
        if (!resting && MovingElementSprite::movesAsPicture(moved) && !sprite.shows(moved)) {
            sprite.render(zoomedContent(m_document, elements, index, index + 1, true, nullptr), moved,
                          m_document.zoom(), ratio);
        }
        if (sprite.shows(moved)) {
            const QRectF canvas(origin, m_document.settings().size * m_document.zoom());
            const double radius = std::max(0.0, m_document.settings().cornerRadius * m_document.zoom());
            sprite.paint(painter, origin, moved, continuousRoundedRect(canvas, radius),
                         canvas.adjusted(radius, radius, -radius, -radius));
        } else {
            painter.save();
            painter.translate(origin);
            paintCanvas(painter, zoomedContent(m_document, elements, index, index + 1, true, nullptr));
            painter.restore();
        }
        if (!m_layers->abovePixmap.isNull()) {
            painter.drawPixmap(layerOrigin, m_layers->abovePixmap);
        }
        return;
    }
    m_layers.reset();
    // During a live background drag the elements lie over the live frame.
    const QRectF canvas(origin, m_document.settings().size * m_document.zoom());
    const bool fromBeneath = std::any_of(elements.begin(), elements.end(), drawsFromBeneath);
    m_background->allowLiveWindow(!fromBeneath);
    const auto paintElementsOverLive = [&] {
        const QRect whole = wholeCanvasArea();
        if (!m_overLive || !m_overLive->key.matches(m_document, ratio, whole) ||
            m_overLive->elements != elements) {
            m_overLive =
                Whole{currentLayerKey(whole), elements,
                      renderLayer(zoomedContent(m_document, elements, 0, elements.size(), true, nullptr),
                                  ratio, whole)};
        }
        painter.drawPixmap(origin, m_overLive->pixmap);
    };
    if (m_background->paintsLiveOverlay()) {
        // The live window draws the frame beneath what is painted here: the background is left clear.
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(
            continuousRoundedRect(canvas, m_document.settings().cornerRadius * m_document.zoom()),
            Qt::transparent);
        painter.restore();
        paintElementsOverLive();
        return;
    }
    if (const QImage frame = m_background->liveFrame(canvas); !frame.isNull()) {
        if (fromBeneath) {
            // Blurs, glass and highlighters are made from what lies beneath them, which changes
            // with every frame: the canvas is painted whole over each one.
            m_overLive.reset();
            painter.save();
            painter.translate(origin);
            paintCanvas(painter,
                        overLiveFrame(zoomedContent(m_document, elements, 0, elements.size(), false, nullptr),
                                      frame));
            painter.restore();
            return;
        }
        m_background->paintLiveFrame(painter, canvas, frame);
        paintElementsOverLive();
        return;
    }
    if (!m_background->liveWindow() || !m_background->liveWindow()->isShown()) {
        m_overLive.reset();
    }
    const bool exact =
        m_whole && m_whole->key.matches(m_document, ratio, shownArea(0)) && m_whole->elements == elements;
    const bool apart = !fromBeneath && m_document.settings().background != CanvasBackground::blurred;
    if (!exact && apart && !m_exactDue && catchUp(painter, origin, elements)) {
        return;
    }
    if (!exact && apart && m_exactDue && m_catchingUp && drawExactInParts(painter, origin, elements)) {
        return;
    }
    endCatchUp();
    m_exactDue = false;
    m_settle->stop();
    // Otherwise what shows of the canvas is kept with a band around it, so that panning mostly
    // only moves it; a canvas far larger than the view is not drawn whole for each change.
    const bool partsHold = m_exactParts && m_exactPartsDrawn == m_exactParts->elements.size() &&
                           m_exactParts->key.matches(m_document, ratio, shownArea(0)) &&
                           m_exactParts->elements == elements;
    if (!partsHold) {
        m_exactParts.reset();
    }
    if (m_whole && m_whole->key.matches(m_document, ratio, shownArea(0)) && m_whole->elements == elements) {
        // Finished in parts just now.
    } else if (partsHold) {
        // Another background under the elements drawn in parts: they go over it as they are.
        m_whole = overBackground(*m_exactParts);
        m_partsRest->start();
    } else if (const std::optional<QPointF> moved =
                   !exact && drawsOnWorker(elements) && m_elementsAlone &&
                           m_elementsAlone->key.matches(m_document, ratio, shownArea(0))
                       ? moveBetween(m_elementsAlone->elements, elements)
                       : std::nullopt) {
        paintWhileWorkerDraws(painter, origin, elements, moved);
        return;
    } else if (!exact && !repaintChangedParts(elements, ratio)) {
        if (drawsOnWorker(elements)) {
            paintWhileWorkerDraws(painter, origin, elements, std::nullopt);
            return;
        }
        if (!m_whole && paintPartsDirectly(painter, origin, elements, region)) {
            return;
        }
        const QRect area = keptArea();
        // What lies wholly outside the kept part of a large canvas is left out, not drawn and cut off.
        const QList<CanvasElement> reaching = elementsReaching(
            elements, QRegion(QRect(QPoint(0, 0), area.size())), m_document.zoom(), area.topLeft());
        m_whole = Whole{currentLayerKey(area), elements,
                        renderLayer(zoomedContent(m_document, reaching, 0, reaching.size(), false,
                                                  m_background->presetView()),
                                    ratio, area)};
    }
    painter.drawPixmap(origin + m_whole->key.area.topLeft(), m_whole->pixmap);
    m_wholeRest->start();
    m_awaitingWorker = false;
    if (drawsOnWorker(elements) && !(m_elementsAlone && m_elementsAlone->elements == elements &&
                                     m_elementsAlone->key.matches(m_document, ratio, shownArea(0)))) {
        // Ready for a nudge of them all, which moves this picture of the elements alone.
        orderPictures(elements, false);
    }
}

bool CanvasView::paintPartsDirectly(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements,
                                    const QRegion& region) {
    const QRegion damage = region.translated(-origin.toPoint()).intersected(wholeCanvasArea());
    qint64 covered = 0;
    for (const QRect& rect : damage) {
        covered += qint64(rect.width()) * rect.height();
    }
    const QRect shown = shownArea(0);
    // Drawn whole again past that, as a picture kept for the frames that follow.
    if (covered * 3 > qint64(shown.width()) * shown.height()) {
        return false;
    }
    if (damage.isEmpty()) {
        return true;
    }
    const QRect bounds = damage.boundingRect();
    const QList<CanvasElement> touching =
        elementsReaching(elements, damage.translated(-bounds.topLeft()), m_document.zoom(), bounds.topLeft());
    // Drawn into a clear picture first, as the kept one is, so that the pixels are the same.
    const QPixmap part = renderLayer(
        zoomedContent(m_document, touching, 0, touching.size(), false, m_background->presetView()),
        devicePixelRatioF(), bounds);
    painter.save();
    painter.setClipRegion(damage.translated(origin.toPoint()), Qt::IntersectClip);
    painter.drawPixmap(origin + bounds.topLeft(), part);
    painter.restore();
    return true;
}

bool CanvasView::drawsOnWorker(const QList<CanvasElement>& elements) const {
    return elements.size() >= manyElements && m_document.settings().background != CanvasBackground::blurred &&
           std::none_of(elements.begin(), elements.end(), readsAround);
}

bool CanvasView::orderPictures(const QList<CanvasElement>& elements, bool exact) {
    const LayerKey key = currentLayerKey(keptArea());
    const std::optional<SelectionOverlay::Input> selection = keptOutlinesSelection();
    const std::optional<PickedElements> selected =
        selection ? std::optional(selection->elements) : std::nullopt;
    if (m_ordered && (m_orderedExact || !exact) &&
        m_ordered->first.matches(m_document, key.pixelRatio, key.area) && m_ordered->first.area == key.area &&
        m_orderedOutlineArea == outlineArea() && m_ordered->second == elements &&
        m_orderedSelection == selected) {
        // The same order again would only draw the same pictures again.
        return !m_orderedDelivered;
    }
    m_ordered = std::pair{key, elements};
    m_orderedExact = exact;
    m_orderedSelection = selected;
    m_orderedOutlineArea = outlineArea();
    m_orderedDelivered = false;
    ElementsPictureWorker::Order order{
        elements, key.settings, key.zoom,  key.pixelRatio, key.suppressedTextID,
        key.area, QImage(),     selection, outlineArea()};
    // Elements drawn from what lies beneath them need the background beneath them as they are drawn;
    // the others are laid over it afterwards, as a run's frame lays them.
    if (exact && std::any_of(elements.begin(), elements.end(), drawsFromBeneath)) {
        order.background =
            renderImage(zoomedContent(m_document, elements, 0, 0, false, m_background->presetView()),
                        key.pixelRatio, key.area);
    }
    m_worker->draw(std::move(order));
    return true;
}

void CanvasView::takePictures(ElementsPictureWorker::Pictures pictures) {
    if (pictures.elementsAlone.isNull()) {
        return;
    }
    if (!m_worker->isBusy()) {
        m_orderedDelivered = true;
    }
    const ElementsPictureWorker::Order& order = pictures.order;
    const LayerKey key{order.zoom, order.pixelRatio, order.suppressedTextID, order.settings, order.area};
    if (!pictures.outlines.isNull() && order.zoom == m_document.zoom() &&
        order.pixelRatio == devicePixelRatioF() && order.outlineArea == outlineArea()) {
        m_outlines = Outlines{*order.selection, order.pixelRatio, order.outlineArea,
                              QPixmap::fromImage(std::move(pictures.outlines))};
    }
    if (!key.matches(m_document, devicePixelRatioF(), shownArea(0))) {
        if (m_awaitingWorker) {
            update();
        }
        return;
    }
    m_elementsAlone = Whole{key, order.elements, QPixmap::fromImage(std::move(pictures.elementsAlone))};
    if (m_awaitingWorker && order.elements == m_pointer->displayedElements()) {
        m_whole = pictures.exact.isNull()
                      ? overBackground(*m_elementsAlone)
                      : Whole{key, order.elements, QPixmap::fromImage(std::move(pictures.exact))};
    }
    if (m_awaitingWorker) {
        update();
    }
}

void CanvasView::paintWhileWorkerDraws(QPainter& painter, QPointF origin,
                                       const QList<CanvasElement>& elements, std::optional<QPointF> moved) {
    const qreal ratio = devicePixelRatioF();
    if (moved) {
        paintCatchUpBackground(painter, origin, elements);
        const double zoom = m_document.zoom();
        // On whole device pixels, so that the picture moves crisp; the exact one follows.
        const QPointF shift(std::round(moved->x() * zoom * ratio) / ratio,
                            std::round(moved->y() * zoom * ratio) / ratio);
        const QRectF canvas(origin, m_document.settings().size * zoom);
        painter.save();
        painter.setClipPath(continuousRoundedRect(canvas, m_document.settings().cornerRadius * zoom),
                            Qt::IntersectClip);
        painter.drawPixmap(origin + shift + QPointF(m_elementsAlone->key.area.topLeft()),
                           m_elementsAlone->pixmap);
        painter.restore();
    } else if (m_whole && m_whole->key.matches(m_document, ratio, shownArea(0))) {
        painter.drawPixmap(origin + m_whole->key.area.topLeft(), m_whole->pixmap);
    } else {
        paintCatchUpBackground(painter, origin, elements);
    }
    m_awaitingWorker = orderPictures(elements, true);
}

std::optional<SelectionOverlay::Input> CanvasView::keptOutlinesSelection() const {
    if (!drawsOnWorker(m_lastElements)) {
        return std::nullopt;
    }
    std::optional<SelectionOverlay::Input> selection = m_pointer->steadySelection();
    if (!selection || selection->elements.size() < manyOutlines) {
        return std::nullopt;
    }
    selection->single.reset();
    selection->hovered.reset();
    return selection;
}

QRect CanvasView::outlineArea() const {
    return rect().translated(-canvasRect().topLeft().toPoint()).adjusted(-128, -128, 128, 128);
}

void CanvasView::paintKeptOutlines(QPainter& painter, QPointF origin,
                                   const SelectionOverlay::Input& selection) {
    const qreal ratio = devicePixelRatioF();
    const std::optional<QPointF> moved = m_outlines && m_outlines->selection.zoom == selection.zoom &&
                                                 m_outlines->selection.accent == selection.accent &&
                                                 m_outlines->pixelRatio == ratio &&
                                                 m_outlines->area == outlineArea()
                                             ? moveBetween(m_outlines->selection.elements, selection.elements)
                                             : std::nullopt;
    if (moved) {
        const double zoom = m_document.zoom();
        const QPointF shift(std::round(moved->x() * zoom * ratio) / ratio,
                            std::round(moved->y() * zoom * ratio) / ratio);
        painter.drawPixmap(origin + shift + QPointF(m_outlines->area.topLeft()), m_outlines->pixmap);
        if (moved->isNull()) {
            return;
        }
    }
    m_awaitingWorker = orderPictures(m_lastElements, true) || m_awaitingWorker;
}

std::optional<QPointF> CanvasView::moveBetween(const PickedElements& before, const PickedElements& after) {
    if (!m_lastMove || !m_lastMove->before.isSharedWith(before) || !m_lastMove->after.isSharedWith(after)) {
        m_lastMove = Move{before, after, movedAlike(before, after)};
    }
    return m_lastMove->shift;
}

std::optional<QList<QRectF>> CanvasView::changedAreas(const QList<CanvasElement>& before,
                                                      const QList<CanvasElement>& after) {
    const bool wholeOnFirstPicture = m_document.settings().background == CanvasBackground::blurred;
    // Lists that share their data hold the same: comparing them then costs nothing.
    if (!m_lastDamage || !m_lastDamage->before.isSharedWith(before) ||
        !m_lastDamage->after.isSharedWith(after) ||
        m_lastDamage->wholeOnFirstPicture != wholeOnFirstPicture) {
        m_lastDamage = Damage{before, after, wholeOnFirstPicture,
                              CanvasDamage::changedAreas(before, after, wholeOnFirstPicture)};
    }
    return m_lastDamage->areas;
}

bool CanvasView::repaintChangedParts(const QList<CanvasElement>& elements, qreal ratio) {
    if (!m_whole || !m_whole->key.matches(m_document, ratio, shownArea(0))) {
        return false;
    }
    const std::optional<QList<QRectF>> areas = changedAreas(m_whole->elements, elements);
    if (!areas) {
        return false;
    }
    const QRect kept = m_whole->key.area;
    const QRect keptPixels(QPoint(0, 0), kept.size());
    const double zoom = m_document.zoom();
    QList<QRect> pixels;
    pixels.reserve(areas->size());
    for (const QRectF& area : *areas) {
        pixels.append(QRectF(area.topLeft() * zoom, area.size() * zoom)
                          .toAlignedRect()
                          .adjusted(-2, -2, 2, 2)
                          .translated(-kept.topLeft()));
    }
    // A few changed places (some elements of many moved) are each drawn in a picture of their own
    // size: an element reaching into one is then drawn only where it shows there, where drawing it
    // clipped into the kept picture costs its whole outline and every span of it. Their corners lie
    // on whole device pixels of the kept picture, so that they are drawn as it would draw them.
    const bool apart = pixels.size() <= CoarseRegion::exactLimit && 4 * ratio == std::round(4 * ratio) &&
                       std::none_of(elements.begin(), elements.end(), readsAround);
    QList<QRect> parts;
    if (apart) {
        for (const QRect& part : joinedParts(pixels)) {
            if (const QRect shown = part.intersected(keptPixels); !shown.isEmpty()) {
                parts.append(shown);
            }
        }
    }
    const QRegion region = apart ? QRegion() : CoarseRegion::of(pixels).intersected(keptPixels);
    qint64 covered = 0;
    for (const QRect& rect : apart ? std::as_const(parts) : QList<QRect>(region.begin(), region.end())) {
        covered += qint64(rect.width()) * rect.height();
    }
    // Only the elements reaching the changed parts are drawn, so drawing those parts costs less than
    // the whole picture until they cover most of it.
    if (covered * 3 > 2 * qint64(kept.width()) * kept.height()) {
        return false;
    }
    if (apart && !parts.isEmpty()) {
        QList<QRect> reach;
        reach.reserve(elements.size());
        for (const CanvasElement& element : elements) {
            reach.append(paintedPixels(element, elements, zoom, kept.topLeft()));
        }
        QPainter painter(&m_whole->pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& part : parts) {
            QList<CanvasElement> touching;
            for (qsizetype i = 0; i < elements.size(); ++i) {
                // Pictures stay, as the backdrop may be made from the first.
                if (elements[i].isKind(CanvasElementKind::Type::image) || reach[i].intersects(part)) {
                    touching.append(elements[i]);
                }
            }
            const QImage drawn = renderImage(
                zoomedContent(m_document, touching, 0, touching.size(), false, m_background->presetView()),
                ratio, part.translated(kept.topLeft()));
            painter.drawImage(QRectF(part), drawn, QRectF(QPointF(0, 0), QSizeF(part.size()) * ratio));
        }
    } else if (!region.isEmpty()) {
        QPainter painter(&m_whole->pixmap);
        painter.setClipRegion(region);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(keptPixels, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.translate(-kept.topLeft());
        const QList<CanvasElement> touching = elementsReaching(elements, region, zoom, kept.topLeft());
        paintCanvas(painter, zoomedContent(m_document, touching, 0, touching.size(), false,
                                           m_background->presetView()));
    }
    m_whole->elements = elements;
    return true;
}

bool CanvasView::drawExactInParts(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements) {
    constexpr qsizetype partSize = 16;
    constexpr qint64 partsBudgetMs = 12;
    if (elements.size() <= 2 * partSize) {
        return false;
    }
    const qreal ratio = devicePixelRatioF();
    if (m_exactParts &&
        (!m_exactParts->key.matches(m_document, ratio, shownArea(0)) || m_exactParts->elements != elements)) {
        // Changed on the way: the run goes on, and its exact picture waits for the next rest.
        m_exactParts.reset();
        m_exactDue = false;
        if (catchUp(painter, origin, elements)) {
            m_settle->start();
            return true;
        }
        m_exactDue = true;
        return false;
    }
    if (!m_exactParts) {
        const LayerKey key = currentLayerKey(keptArea());
        m_exactParts = Whole{key, elements, clearLayer(ratio, key.area)};
        m_exactPartsDrawn = 0;
    }
    Whole& parts = *m_exactParts;
    {
        QElapsedTimer clock;
        clock.start();
        QPainter layer(&parts.pixmap);
        layer.translate(-QPointF(parts.key.area.topLeft()));
        while (m_exactPartsDrawn < elements.size() && clock.elapsed() < partsBudgetMs) {
            const qsizetype count = std::min(partSize, elements.size() - m_exactPartsDrawn);
            paintCanvas(layer, elementsOnly(elements.mid(m_exactPartsDrawn, count), m_document.settings(),
                                            parts.key.zoom, parts.key.suppressedTextID));
            m_exactPartsDrawn += count;
        }
    }
    if (m_exactPartsDrawn < elements.size()) {
        // The run's frame shows meanwhile, and the next part comes once the window has answered.
        m_exactDue = false;
        const bool shown = catchUp(painter, origin, elements);
        m_exactDue = true;
        if (shown) {
            QTimer::singleShot(0, this, [this] { update(); });
            return true;
        }
        return false;
    }
    m_whole = overBackground(parts);
    m_partsRest->start();
    return false;
}

CanvasView::Whole CanvasView::overBackground(const Whole& elementsPicture) const {
    // As a run's frame lays them.
    const QRect area = elementsPicture.key.area;
    Whole whole{elementsPicture.key, elementsPicture.elements,
                renderLayer(zoomedContent(m_document, elementsPicture.elements, 0, 0, false,
                                          m_background->presetView()),
                            elementsPicture.key.pixelRatio, area)};
    const double zoom = elementsPicture.key.zoom;
    QPainter layer(&whole.pixmap);
    layer.translate(-QPointF(area.topLeft()));
    layer.setClipPath(continuousRoundedRect(QRectF(QPointF(0, 0), m_document.settings().size * zoom),
                                            m_document.settings().cornerRadius * zoom));
    layer.drawPixmap(area.topLeft(), elementsPicture.pixmap);
    layer.end();
    return whole;
}

bool CanvasView::catchUp(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements) {
    if (!m_elementsLayer) {
        // Many elements at once on an empty canvas (the first slice of pictures handed over
        // together) start a run: the next slices are then painted over them, where an exact frame
        // now would have to be drawn all again for the next.
        constexpr qsizetype manyAtOnce = 8;
        if (m_shownEmpty && !m_whole && elements.size() >= manyAtOnce && catchUpShift(Whole{}, elements)) {
            startCatchUpLayer(currentLayerKey(keptArea()), {});
            m_owedCatchUp = QRegion();
            keepRunBackground(m_elementsLayer->key);
        } else {
            // A change no catch-up frame can show (a few of many elements moved) leaves the picture
            // of all the elements undrawn: it would cost as much as the exact frame that follows.
            if (!m_whole || !catchUpShift(*m_whole, elements)) {
                if (!m_shownElements && !m_whole && elements.size() >= manyAtOnce) {
                    // Many at once on a view that showed none (the first slice of pictures handed
                    // over together, the view coming up for them; not a view that let its exact
                    // picture go at rest): drawn exactly, and the run
                    // that likely follows finds the memory of its first picture at hand, made once
                    // this frame is done rather than beside it.
                    QTimer::singleShot(
                        0, this, [this] { prepareSpareLayer(devicePixelRatioF(), largestLayerArea()); });
                }
                return false;
            }
            // The elements of the last exact frame on their own, where they now lie, drawn for the
            // view as it is now (a picture for the view as it was would not hold what shows once the
            // canvas outgrew it, and the frame would be drawn exactly, all for nothing), over the
            // background that frame showed.
            startCatchUpLayer(currentLayerKey(keptArea()), elements.mid(0, m_whole->elements.size()));
            keepRunBackground(m_whole->key);
        }
    }
    const std::optional<QPointF> moved = catchUpShift(*m_elementsLayer, elements);
    std::optional<QPointF> shift = moved;
    if (shift && !foldIntoCatchUpLayer(elements, *shift)) {
        shift.reset();
    }
    if (!shift && m_catchingUp && moved && rebaseCatchUpLayer(*moved) &&
        foldIntoCatchUpLayer(elements, QPointF())) {
        shift = QPointF();
    }
    if (!shift && m_catchingUp) {
        // Too much new for one frame in the middle of a run: the run goes on from the elements now,
        // drawn where they show; the room around waits until the view reaches it.
        startCatchUpLayer(currentLayerKey(keptArea()), elements);
        shift = QPointF();
    }
    if (!shift) {
        return false;
    }
    drawOwedCatchUp(*shift);
    paintCatchUpBackground(painter, origin, elements);
    paintCatchUp(painter, origin, *shift);
    // The next rebase takes the spare. Once the canvas reaches past the view the run's next pictures
    // hold what shows of the view with all the room around it; until then, about what this one holds.
    const QSizeF shownCanvas = m_document.settings().size * m_document.zoom();
    prepareSpareLayer(m_elementsLayer->key.pixelRatio,
                      shownCanvas.width() >= width() || shownCanvas.height() >= height()
                          ? largestLayerArea()
                          : m_elementsLayer->key.area);
    const std::tuple<double, QSizeF, qsizetype> wanted{m_document.zoom(), m_document.settings().size,
                                                       elements.size()};
    if (!m_catchingUp || m_catchUpFor != wanted) {
        m_settle->start();
        m_catchUpFor = wanted;
    }
    m_catchingUp = true;
    return true;
}

void CanvasView::keepRunBackground(const LayerKey& key) {
    const CanvasSettings& shown = key.settings;
    m_runBackgroundSettings = shown;
    m_runBackground = shown.background == CanvasBackground::preset
                          ? m_background->presetView()->picture(canvasPreset(shown), shown.size * key.zoom,
                                                                shown.size, key.pixelRatio)
                          : QImage();
}

void CanvasView::endCatchUp() {
    m_elementsLayer.reset();
    m_owedCatchUp = QRegion();
    // The spare goes once no run took it for a while; a run soon after takes it as it is.
    if (!m_spareLayer.isNull()) {
        m_spareRest->start();
    }
    m_catchingUp = false;
    // The background shown when the run began would otherwise outlive the cache's copy of it.
    m_runBackground = QImage();
}

void CanvasView::paintCatchUpBackground(QPainter& painter, QPointF origin,
                                        const QList<CanvasElement>& elements) {
    const CanvasSettings& settings = m_document.settings();
    CanvasSettings runSettings = m_runBackgroundSettings;
    runSettings.size = settings.size;
    if (settings.background == CanvasBackground::preset && !m_runBackground.isNull() &&
        runSettings == settings) {
        // The picture shown before the run, filled into each new size: asking for the preset at
        // every size of a run would render it again whenever a frame comes late.
        const double zoom = m_document.zoom();
        painter.save();
        painter.translate(origin);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipPath(
            continuousRoundedRect(QRectF(QPointF(0, 0), settings.size * zoom), settings.cornerRadius * zoom),
            Qt::IntersectClip);
        drawPresetPicture(painter, m_runBackground, settings.size * zoom);
        painter.restore();
        return;
    }
    // The background straight onto the view: only what shows of the canvas is drawn, where a kept
    // picture would be drawn whole for each new size.
    painter.save();
    painter.translate(origin);
    paintCanvas(painter, zoomedContent(m_document, elements, 0, 0, false, m_background->presetView()));
    painter.restore();
}

CanvasView::LayerKey CanvasView::catchUpLayerKey(const LayerKey& key) const {
    const QRect canvas = QRectF(QPointF(0, 0), key.settings.size * key.zoom).toAlignedRect();
    // Half the canvas on every side, to a limit, holds a long run. What showed of a canvas larger
    // than the view is all that is kept of it, with that much room around it.
    const int margin = int(std::min(std::max(canvas.width(), canvas.height()) / 2, 512));
    const QMargins room(margin, margin, margin, margin);
    QRect area = key.area.marginsAdded(room).intersected(canvas.marginsAdded(room));
    // On multiples of four pixels, whole device pixels at the common pixel ratios, and the same
    // size wherever it lies, so that a run's next picture can take the memory of the one before.
    const auto down = [](int value) { return int(std::floor(value / 4.0)) * 4; };
    const auto up = [](int value) { return int(std::ceil(value / 4.0)) * 4; };
    area.setRect(down(area.left()), down(area.top()), up(area.width()) + 4, up(area.height()) + 4);
    LayerKey drawn = key;
    drawn.area = area;
    return drawn;
}

void CanvasView::startCatchUpLayer(const LayerKey& key, const QList<CanvasElement>& elements) {
    const LayerKey drawn = catchUpLayerKey(key);
    if (m_elementsLayer) {
        m_spareLayer = std::move(m_elementsLayer->pixmap);
    }
    m_elementsLayer = Whole{drawn, elements, reusedLayer(drawn.pixelRatio, drawn.area, true)};
    // The elements are drawn where the view shows them; the room around waits until it reaches it.
    m_owedCatchUp = QRegion(QRect(drawn.area.topLeft(), drawn.area.size() + QSize(1, 1)));
}

bool CanvasView::rebaseCatchUpLayer(QPointF shift) {
    Whole& kept = *m_elementsLayer;
    const double zoom = m_document.zoom();
    const double scale = zoom / kept.key.zoom;
    // Scaled up, the kept picture would blur.
    if (!(scale > 0) || scale > 1.0001) {
        return false;
    }
    const LayerKey key = catchUpLayerKey(currentLayerKey(keptArea()));
    QList<CanvasElement> moved;
    moved.reserve(kept.elements.size());
    for (const CanvasElement& element : kept.elements) {
        moved.append(movedBy(element, shift));
    }
    // Where the kept picture lands, in view pixels from the canvas's top-left corner; its smoothed
    // rim is drawn again with what it never held. Holding the whole canvas with room around it, it
    // lacks nothing.
    const QRect keptCanvas = QRectF(QPointF(0, 0), kept.key.settings.size * kept.key.zoom).toAlignedRect();
    const bool heldWhole = kept.key.area.contains(keptCanvas);
    const QPointF landedCorner = shift * zoom + QPointF(kept.key.area.topLeft()) * scale;
    // At the same zoom and on whole device pixels the kept picture only moves: its pixels are
    // copied as they are (within it, when the new one has its size) rather than resampled into a
    // new picture that is first allocated and cleared, at every step of the run.
    const QPointF step = (landedCorner - QPointF(key.area.topLeft())) * key.pixelRatio;
    const bool moves = zoom == kept.key.zoom && key.pixelRatio == kept.key.pixelRatio &&
                       step.x() == std::round(step.x()) && step.y() == std::round(step.y());
    const bool inPlace = moves && holdsLayer(kept.pixmap, key.pixelRatio, key.area);
    // What the kept picture lacks: drawn once the view reaches it, as the room around what shows
    // mostly never shows before the next rebase. Drawing it also clears it first.
    QRegion owed;
    // Resampled, only what shows is scaled now: the picture holds the view with a wide room
    // around it, and scaling all of it at every step of a long run holds the window for long.
    const QRect scaled = shownArea(4).intersected(key.area);
    if (moves) {
        // What the move uncovers still holds old pixels, up to the picture's last pixel past its area.
        const QSize extra(1, 1);
        owed = QRegion(QRect(key.area.topLeft(), key.area.size() + extra))
                   .subtracted(QRect(landedCorner.toPoint(), kept.key.area.size() + extra));
    } else {
        // The rest of the room, and the rim that the smoothing blends with what the old picture
        // never held.
        QRect landed = scaled.adjusted(1, 1, -1, -1);
        if (!heldWhole) {
            landed &= QRectF(landedCorner, QSizeF(kept.key.area.size()) * scale)
                          .adjusted(2, 2, -2, -2)
                          .toAlignedRect()
                          .adjusted(1, 1, -1, -1);
        }
        owed = QRegion(key.area).subtracted(QRegion(landed));
    }
    QPixmap pixmap;
    if (inPlace) {
        pixmap = std::move(kept.pixmap);
        pixmap.scroll(int(step.x()), int(step.y()), pixmap.rect());
    } else {
        pixmap = reusedLayer(key.pixelRatio, key.area, !moves);
        QPainter painter(&pixmap);
        painter.translate(-QPointF(key.area.topLeft()));
        if (moves) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        } else {
            painter.setClipRect(scaled);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        }
        painter.translate(shift * zoom);
        painter.scale(scale, scale);
        drawLayerPart(painter, kept.pixmap, kept.key.pixelRatio, kept.key.area);
    }
    // What the old picture still owed lands here too, with the rim its smoothing reaches.
    for (const QRect& part : m_owedCatchUp) {
        owed += QRectF(shift * zoom + QPointF(part.topLeft()) * scale, QSizeF(part.size()) * scale)
                    .toAlignedRect()
                    .adjusted(-2, -2, 2, 2);
    }
    if (!inPlace) {
        m_spareLayer = std::move(kept.pixmap);
    }
    m_elementsLayer = Whole{key, std::move(moved), std::move(pixmap)};
    m_owedCatchUp = owed.intersected(QRect(key.area.topLeft(), key.area.size() + QSize(1, 1)));
    return true;
}

void CanvasView::drawOwedCatchUp(QPointF shift) {
    if (m_owedCatchUp.isEmpty()) {
        return;
    }
    Whole& kept = *m_elementsLayer;
    const double scale = m_document.zoom() / kept.key.zoom;
    // What shows of the canvas in the kept picture's pixels, with what smoothing it reaches.
    const QPointF canvasOrigin = -shift * kept.key.zoom;
    const QRect shown = shownArea(0);
    const QRect needed = QRectF(canvasOrigin + QPointF(shown.topLeft()) / scale, QSizeF(shown.size()) / scale)
                             .toAlignedRect()
                             .adjusted(-3, -3, 3, 3);
    const QRegion due = m_owedCatchUp.intersected(needed);
    if (due.isEmpty()) {
        return;
    }
    m_owedCatchUp -= due;
    QPainter painter(&kept.pixmap);
    painter.translate(-QPointF(kept.key.area.topLeft()));
    painter.setClipRegion(due);
    // Elements folded in since may already reach into it: all are drawn there anew.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(due.boundingRect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const double zoom = kept.key.zoom;
    QList<CanvasElement> reaching;
    for (const CanvasElement& element : kept.elements) {
        const QRectF area = CanvasDamage::paintedArea(element, kept.elements);
        if (due.intersects(
                QRectF(area.topLeft() * zoom, area.size() * zoom).toAlignedRect().adjusted(-2, -2, 2, 2))) {
            reaching.append(element);
        }
    }
    paintCanvas(painter, elementsOnly(reaching, m_document.settings(), zoom, kept.key.suppressedTextID));
}

QPixmap CanvasView::reusedLayer(qreal ratio, const QRect& area, bool cleared) {
    QPixmap layer = std::exchange(m_spareLayer, QPixmap());
    if (!holdsLayer(layer, ratio, area)) {
        return roomyLayer(ratio, area);
    }
    if (cleared) {
        layer.fill(Qt::transparent);
    }
    return layer;
}

QRect CanvasView::largestLayerArea() const {
    // What shows of the view with its band (keptArea), the room around it and the rounding of
    // catchUpLayerKey.
    const int grown = 2 * (128 + 512) + 8;
    return QRect(QPoint(0, 0), size() + QSize(grown, grown));
}

void CanvasView::prepareSpareLayer(qreal ratio, const QRect& wanted) {
    if (holdsLayer(m_spareLayer, ratio, wanted) || m_spareDue) {
        return;
    }
    // Allocated and cleared on a worker thread: faulting in tens of megabytes costs the GUI thread
    // more than the frame that takes them draws.
    m_spareDue = true;
    QPointer<CanvasView> self(this);
    workerThreads().start([self, ratio, wanted] {
        QImage made = roomyPicture(ratio, wanted);
        // Its pages faulted in here, not where the GUI thread first draws on them.
        made.fill(Qt::transparent);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            // Taken over as it is by the pixmap, unless still shared.
            [self, made = std::move(made), ratio, wanted]() mutable {
                if (!self) {
                    return;
                }
                CanvasView& view = *self;
                view.m_spareDue = false;
                if (!holdsLayer(view.m_spareLayer, ratio, wanted)) {
                    view.m_spareLayer = QPixmap();
                    view.m_spareLayer = QPixmap::fromImage(std::move(made));
                }
                if (!view.m_elementsLayer) {
                    // Made for a run that may not come: it goes unless one took it meanwhile.
                    view.m_spareRest->start();
                }
            },
            Qt::QueuedConnection);
    });
}

bool CanvasView::foldIntoCatchUpLayer(const QList<CanvasElement>& elements, QPointF shift) {
    Whole& kept = *m_elementsLayer;
    const qsizetype keptCount = kept.elements.size();
    // Scaled down further than this the kept picture blurs and flickers; scaled up, it blurs.
    const double scale = m_document.zoom() / kept.key.zoom;
    if (scale < 0.6 || scale > 1.0001) {
        return false;
    }
    // The canvas now and what shows of it, in the kept picture's pixels.
    const QPointF canvasOrigin = -shift * kept.key.zoom;
    const QRect shown = shownArea(0);
    if (!QRectF(kept.key.area)
             .contains(
                 QRectF(canvasOrigin + QPointF(shown.topLeft()) / scale, QSizeF(shown.size()) / scale))) {
        return false;
    }
    if (elements.size() == keptCount) {
        return true;
    }
    QPainter painter(&kept.pixmap);
    painter.setClipRect(
        QRectF(QPointF(0, 0), QSizeF(layerPixels(kept.key.pixelRatio, kept.key.area)) / kept.key.pixelRatio));
    painter.translate(canvasOrigin - QPointF(kept.key.area.topLeft()));
    paintCanvas(painter, elementsOnly(elements.mid(keptCount), m_document.settings(), kept.key.zoom,
                                      kept.key.suppressedTextID));
    for (qsizetype i = keptCount; i < elements.size(); ++i) {
        kept.elements.append(movedBy(elements[i], -shift));
    }
    return true;
}

std::optional<QPointF> CanvasView::catchUpShift(const Whole& kept,
                                                const QList<CanvasElement>& elements) const {
    const qsizetype keptCount = kept.elements.size();
    // New elements are painted one by one while that costs far less than painting all again; a
    // frame may come after a whole slice of pictures handed over together.
    const qsizetype newElementsPainted = std::max<qsizetype>(16, keptCount / 8);
    if (elements.isEmpty() || elements.size() < keptCount ||
        elements.size() - keptCount > newElementsPainted) {
        return std::nullopt;
    }
    if (keptCount == 0) {
        // Nothing kept moves: the new elements go where they lie.
        return QPointF();
    }
    if (kept.key.pixelRatio != devicePixelRatioF() ||
        kept.key.suppressedTextID != m_document.editingTextID() || !(kept.key.zoom > 0)) {
        return std::nullopt;
    }
    CanvasSettings settings = kept.key.settings;
    settings.size = m_document.settings().size;
    if (!(settings == m_document.settings())) {
        return std::nullopt;
    }
    // A canvas that grows to hold a new element moves the others all alike.
    const QPointF shift = elements.first().position - kept.elements.first().position;
    for (qsizetype i = 0; i < keptCount; ++i) {
        if (!(movedBy(kept.elements[i], shift) == elements[i])) {
            return std::nullopt;
        }
    }
    return shift;
}

void CanvasView::paintCatchUp(QPainter& painter, QPointF origin, QPointF shift) {
    const Whole& kept = *m_elementsLayer;
    const double zoom = m_document.zoom();
    const QRectF canvas(origin, m_document.settings().size * zoom);
    painter.save();
    painter.setClipPath(continuousRoundedRect(canvas, m_document.settings().cornerRadius * zoom),
                        Qt::IntersectClip);
    painter.translate(origin + shift * zoom);
    painter.scale(zoom / kept.key.zoom, zoom / kept.key.zoom);
    drawLayerPart(painter, kept.pixmap, kept.key.pixelRatio, kept.key.area);
    painter.restore();
}

QRect CanvasView::viewPixels(const QRectF& canvasArea) const {
    const double zoom = m_document.zoom();
    const QRectF area(canvasRect().topLeft() + canvasArea.topLeft() * zoom, canvasArea.size() * zoom);
    return area.toAlignedRect().adjusted(-2, -2, 2, 2);
}

QRegion CanvasView::overlayRegion() const {
    if (m_document.elements().isEmpty())
        return QRegion();
    QList<QRect> pixels;
    for (const QRectF& area : m_pointer->overlayAreas())
        if (!area.isEmpty())
            pixels.append(viewPixels(area));
    // The handles of a large selection are thousands of rectangles.
    return CoarseRegion::of(pixels);
}

QRegion CanvasView::guideRegion() const {
    QRegion region;
    if (m_document.elements().isEmpty()) {
        return region;
    }
    for (const CanvasGuide& guide : m_document.activeGuides()) {
        region += viewPixels(CanvasOverlays::guideRect(guide, m_document.settings().size, m_document.zoom()));
    }
    return region;
}

void CanvasView::updateDamage() {
    const QList<CanvasElement> elements = m_pointer->displayedElements();
    if (elements.isEmpty() != m_lastElements.isEmpty()) {
        update();
        return;
    }
    QRegion damage = m_paintedOverlays + overlayRegion();
    // A guide looks the same wherever it stays.
    if (const QRegion guides = guideRegion(); guides != m_paintedGuides) {
        damage += m_paintedGuides + guides;
    }
    const std::optional<qsizetype> index = singleChange(m_lastElements, elements);
    const std::optional<QRectF> before = m_layers && index && *index == m_layers->index
                                             ? m_layers->sprite.area(m_lastElements[*index])
                                             : std::nullopt;
    const std::optional<QRectF> after = before ? m_layers->sprite.area(elements[*index]) : std::nullopt;
    if (before && after) {
        // One element moved as a picture: only where it was and where it is now need painting.
        damage +=
            before->united(*after).translated(canvasRect().topLeft()).toAlignedRect().adjusted(-2, -2, 2, 2);
    } else if (elements != m_lastElements) {
        const std::optional<QList<QRectF>> areas = changedAreas(m_lastElements, elements);
        if (!areas) {
            update();
            return;
        }
        QList<QRect> pixels;
        pixels.reserve(areas->size());
        for (const QRectF& area : *areas)
            pixels.append(viewPixels(area));
        damage += CoarseRegion::of(pixels);
    }
    update(damage);
}

void CanvasView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintWorkspaceBackdrop(painter, rect(), palette());
    if (!m_document.elements().isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF canvas = canvasRect();
        const double radius = m_document.settings().cornerRadius * m_document.zoom();
        paintCanvasShadow(painter, canvas, radius);
        paintCanvasContent(painter, canvas.topLeft(), event->region());
        m_shownEmpty = false;
        m_shownElements = true;
        // A faint rim keeps a dark canvas apart from the dark backdrop.
        painter.setPen(QPen(QColor(255, 255, 255, int(255 * 0.14)), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(canvas.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.save();
        // The overlays leave out what lies outside the part painted again (the handles of a large
        // selection are thousands of outlines).
        painter.setClipRect(event->rect());
        const std::optional<SelectionOverlay::Input> keptSelection = keptOutlinesSelection();
        if (keptSelection) {
            paintKeptOutlines(painter, canvas.topLeft(), *keptSelection);
        } else {
            m_outlines.reset();
        }
        painter.translate(canvas.topLeft());
        painter.scale(m_document.zoom(), m_document.zoom());
        m_pointer->paintOverlays(painter, !keptSelection);
        painter.restore();
        m_paintedOverlays = overlayRegion();
        m_paintedGuides = guideRegion();
        m_background->paintOver(painter, canvas);
    } else {
        m_layers.reset();
        m_whole.reset();
        m_elementsAlone.reset();
        m_outlines.reset();
        m_lastMove.reset();
        m_awaitingWorker = false;
        endCatchUp();
        m_shownEmpty = true;
        m_shownElements = false;
        m_lastElements.clear();
        m_paintedOverlays = QRegion();
        m_paintedGuides = QRegion();
    }
    m_lastDamage.reset();
    m_drop->paintHighlight(painter);
    if (m_background->paintsLiveOverlay()) {
        return;
    }
    m_background->viewPainted();
    Q_EMIT framePainted();
}

void CanvasView::wheelEvent(QWheelEvent* event) {
    const QPointF deltas = wheelScrollDeltas(event->pixelDelta(), event->angleDelta());
    if (event->modifiers() & Qt::ControlModifier) {
        m_viewport.handleZoomStep(zoomStepFactor(deltas.y()), event->position());
    } else {
        m_viewport.handleScroll(deltas.x(), deltas.y());
    }
    event->accept();
}

bool CanvasView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_viewport.handleMagnify(gesture->value(), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}
