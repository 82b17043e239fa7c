#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Document/Element/CanvasElement.h"
#include "Document/Element/PickedElements.h"
#include "Editor/Widgets/Canvas/ElementsPictureWorker.h"
#include "Editor/Widgets/Canvas/MovingElementSprite.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QUuid>
#include <QWidget>
#include <optional>
#include <tuple>

class CanvasBackgroundLayer;
class CanvasDocument;
class CanvasPointer;
class QTimer;
class EditorViewport;
class PictureDropTarget;
class PictureIntake;

// The workspace's one drawing surface: the backdrop, then the canvas painted by the canvas painter
// at the document's zoom and pan (the same drawing code as every export), its outline and shadow,
// and the drop highlight. Wheel scrolling pans, Ctrl-wheel and pinching zoom about the pointer, and
// pictures dropped on it go to the picture intake.
class CanvasView : public QWidget {
    Q_OBJECT

public:
    CanvasView(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake,
               QWidget* parent = nullptr);

    // Where the canvas stands in this widget at the current zoom and pan.
    QRectF canvasRect() const;
    // Presses, drags, hovering and the editing overlays.
    CanvasPointer& pointer() const { return *m_pointer; }
    CanvasDocument& document() const { return m_document; }
    // The last frame showed the canvas catching up: while its zoom or size keeps changing (a run of
    // pastes grows it each time, a fit zooms it), a frame shows the last exact picture of the
    // elements scaled into place with the few new elements painted over it, and the canvas is
    // painted exactly once zoom and size have rested for a moment.
    // The same holds while the exact picture of many elements is drawn on a worker thread: a frame
    // meanwhile shows the last picture of the elements moved to where they now stand.
    bool showsCatchUpFrame() const { return m_catchingUp || m_awaitingWorker; }
    // Lets the exact picture of the canvas go, as the view does once it has rested for a while: it is
    // a second copy of what the window shows. Small repaints then draw their parts straight into the
    // view; the next large one keeps a picture again. Kept during a run or while the worker draws.
    void releaseRestingPicture();

Q_SIGNALS:
    // A frame of the canvas was painted.
    void framePainted();
    // A right click or the Menu key asked for a context menu at this canvas point.
    void contextMenuRequested(QPointF canvasPoint, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // What a kept picture of the canvas was drawn for besides its elements.
    struct LayerKey {
        double zoom = 1;
        qreal pixelRatio = 1;
        std::optional<QUuid> suppressedTextID;
        CanvasSettings settings;
        // The part of the canvas drawn, in view pixels from its top-left corner.
        QRect area;
        // Drawn for the document as it is now, holding `shown`.
        bool matches(const CanvasDocument& document, qreal ratio, const QRect& shown) const;
    };
    // The canvas under and over the element being dragged.
    struct Layers {
        LayerKey key;
        qsizetype index = 0;
        QList<CanvasElement> below;
        QList<CanvasElement> above;
        QPixmap belowPixmap;
        QPixmap abovePixmap;
        MovingElementSprite sprite;
    };
    struct Whole {
        LayerKey key;
        QList<CanvasElement> elements;
        QPixmap pixmap;
    };

    LayerKey currentLayerKey(const QRect& area) const;
    QRect wholeCanvasArea() const;
    // What shows of the canvas in the view, widened by `margin`, in view pixels from the canvas's
    // top-left corner.
    QRect shownArea(int margin) const;
    QRect keptArea() const;
    // Asks for a repaint of what changed since the last frame: where elements were and are, and
    // the overlays as they were drawn and as they now stand.
    void updateDamage();
    QRegion overlayRegion() const;
    QRegion guideRegion() const;
    // A rectangle in canvas points as the view pixels it touches, smoothing included.
    QRect viewPixels(const QRectF& canvasArea) const;
    // `region` is the part of the view painted again.
    void paintCanvasContent(QPainter& painter, QPointF origin, const QRegion& region);
    // After the exact picture went at rest: paints the canvas where `region` (view pixels) reaches
    // it straight into the view, when that is a small part of what shows (a nudge, a hover); false,
    // with nothing painted, otherwise.
    bool paintPartsDirectly(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements,
                            const QRegion& region);
    // Draws the kept picture of the canvas again only where its elements changed since it was
    // drawn, when it was drawn for the view as it is and the changes cover a small part of it;
    // false, with nothing drawn, otherwise.
    bool repaintChangedParts(const QList<CanvasElement>& elements, qreal ratio);
    // Draws the next part of the exact picture that ends a run of many elements, a few elements at a
    // time, and paints the run's frame meanwhile: drawing them all at once would leave the window
    // unanswered for as long as it takes. False once the picture is whole (`m_whole` then holds it)
    // or when it is not drawn in parts (few elements, or no run's frame to show meanwhile).
    bool drawExactInParts(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements);
    // The exact picture: a picture of the elements alone laid over the background.
    Whole overBackground(const Whole& elementsPicture) const;
    // Paints a catch-up frame when the elements, all moved alike, are followed by a few new ones
    // (or, within a run, whatever changed); false, with nothing painted, when it cannot.
    bool catchUp(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements);
    // The background the run's frames show, as drawn for `key` at the run's start.
    void keepRunBackground(const LayerKey& key);
    // The run of catch-up frames is over: what only it needed goes.
    void endCatchUp();
    // How far the elements of `kept` moved when `elements` are those, all moved alike, followed
    // by a few new ones; else nothing, and no catch-up frame can be made.
    std::optional<QPointF> catchUpShift(const Whole& kept, const QList<CanvasElement>& elements) const;
    void paintCatchUpBackground(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements);
    // Starts the picture of the elements of a run of pastes on their own at the zoom of the run's
    // start, with room around what shows of the canvas (`key`'s area) for the elements the run adds:
    // each frame paints only what is new into it. Its elements lie where they lay at the start, as
    // the kept ones moved since, and its key's area is the part it holds. They are drawn where and
    // when the view shows them.
    void startCatchUpLayer(const LayerKey& key, const QList<CanvasElement>& elements);
    // The key of a run's picture for what `key` shows: its area with the room around it.
    LayerKey catchUpLayerKey(const LayerKey& key) const;
    // When the canvas outgrew the run's picture or its zoom fell far below the picture's (the kept
    // elements all moved by `shift`), the picture scaled to the zoom of now and moved into a new
    // one with room around what shows, and the elements owed only where the old one never reached
    // (or still owed them), drawn once the view shows those parts: that costs the same however many
    // elements it holds, where drawing them all again grows with each. False, with the picture
    // left, when the zoom grew.
    bool rebaseCatchUpLayer(QPointF shift);
    // A picture of `area`, in the memory of the run's last replaced picture when that has room for
    // it (a picture is otherwise allocated and faulted in anew at each rebase): clear when `cleared`,
    // else holding whatever it held. A picture may be larger than its area.
    QPixmap reusedLayer(qreal ratio, const QRect& area, bool cleared);
    // Makes the spare picture of a run ready for a picture of `wanted`, unless it has room for one:
    // on a worker thread, at hand on a later turn of the event loop.
    void prepareSpareLayer(qreal ratio, const QRect& wanted);
    // The area, at its largest, of a run's picture for this view (only its size counts).
    QRect largestLayerArea() const;
    // Draws the elements into the parts of the run's picture still owed where the view now shows
    // them (the kept elements moved by `shift`).
    void drawOwedCatchUp(QPointF shift);
    // Paints the elements after the kept ones into the kept picture, where they lie when the kept
    // ones moved by `shift`; false, with nothing painted, when the canvas has outgrown the picture's
    // room or the zoom went too far from the picture's.
    bool foldIntoCatchUpLayer(const QList<CanvasElement>& elements, QPointF shift);
    // The kept picture of the elements moved by `shift` and scaled to the zoom.
    void paintCatchUp(QPainter& painter, QPointF origin, QPointF shift);
    void paintCanvasShadow(QPainter& painter, const QRectF& canvas, double radius);
    // Whether the exact picture of `elements` is drawn on the worker: many elements, none made from
    // what lies around it, over a background drawn apart from them.
    bool drawsOnWorker(const QList<CanvasElement>& elements) const;
    // Orders the pictures of `elements` for what shows now from the worker, unless ordered already;
    // with `exact` the exact picture too. False when those very pictures were drawn already: no
    // more will come for them.
    bool orderPictures(const QList<CanvasElement>& elements, bool exact);
    void takePictures(ElementsPictureWorker::Pictures pictures);
    // Paints a frame while the worker draws the exact picture: the last picture of the elements alone
    // moved by `moved` when they all moved alike since it was drawn, else the last exact picture as
    // it was, or the background alone when there is none.
    void paintWhileWorkerDraws(QPainter& painter, QPointF origin, const QList<CanvasElement>& elements,
                               std::optional<QPointF> moved);
    // The selection when its outlines come from a kept picture: a large one on a canvas drawn on
    // the worker.
    std::optional<SelectionOverlay::Input> keptOutlinesSelection() const;
    // Where the kept picture of outlines is drawn: what shows of the view with a band around it, in
    // view pixels from the canvas's top-left corner.
    QRect outlineArea() const;
    // Draws the kept outlines moved to where the selection now stands, when it moved alike; else
    // nothing, and they wait for the worker.
    void paintKeptOutlines(QPainter& painter, QPointF origin, const SelectionOverlay::Input& selection);
    // How far the elements of `before` all moved alike to become `after`, found once for the same
    // two lists: a frame asks for the elements and for the outlines of a selection of them all,
    // which share their lists.
    std::optional<QPointF> moveBetween(const PickedElements& before, const PickedElements& after);
    // CanvasDamage::changedAreas, found once for the damage of a change and the paint that follows.
    std::optional<QList<QRectF>> changedAreas(const QList<CanvasElement>& before,
                                              const QList<CanvasElement>& after);

    CanvasDocument& m_document;
    EditorViewport& m_viewport;
    PictureDropTarget* m_drop = nullptr;
    CanvasBackgroundLayer* m_background = nullptr;
    CanvasPointer* m_pointer = nullptr;
    // The shadow's nine-patch for one corner radius.
    QPixmap m_shadowPatch;
    // The elements of the last frame, to see a drag.
    QList<CanvasElement> m_lastElements;
    // Where the overlays of the last frame were drawn; the snap guides apart, as they mostly stay
    // put while elements move along them.
    QRegion m_paintedOverlays;
    QRegion m_paintedGuides;
    std::optional<Layers> m_layers;
    std::optional<Whole> m_whole;
    std::optional<Whole> m_overLive;
    std::optional<Whole> m_elementsLayer;
    // The memory of the run's picture that the last rebase replaced, or made ready for the next.
    QPixmap m_spareLayer;
    bool m_spareDue = false;
    // The parts of the run's picture (in its area's pixels) whose elements are not drawn yet.
    QRegion m_owedCatchUp;
    // The exact picture's elements being drawn in parts, and how many of them are drawn; kept while
    // they stand, so that another background goes under them without drawing them again.
    std::optional<Whole> m_exactParts;
    qsizetype m_exactPartsDrawn = 0;
    // Lets the elements drawn in parts go once the exact picture stood that long over the finished
    // background: a picture the size of the view, kept for a background that no longer comes.
    QTimer* m_partsRest = nullptr;
    // Lets the exact picture go once the view has rested that long.
    QTimer* m_wholeRest = nullptr;
    // Lets the spare picture of a run go once no run took it that long.
    QTimer* m_spareRest = nullptr;
    // The preset picture the last exact frame showed, for the frames of a run while the canvas
    // keeps those settings but for its size.
    QImage m_runBackground;
    CanvasSettings m_runBackgroundSettings;
    QTimer* m_settle = nullptr;
    bool m_catchingUp = false;
    // What the catch-up frames were last painted for: frames painted again for the same zoom, size
    // and elements (a hover, a blinking caret) leave the wait for rest running.
    std::optional<std::tuple<double, QSizeF, qsizetype>> m_catchUpFor;
    bool m_exactDue = false;
    // The last frame showed the canvas without elements (a view shown first with elements paints
    // them exactly).
    bool m_shownEmpty = false;
    // Whether the last frame showed elements (a view not painted yet showed none).
    bool m_shownElements = false;
    double m_shadowPatchRadius = -1;
    ElementsPictureWorker* m_worker = nullptr;
    // The last picture of the elements alone the worker drew, and the elements of the last order.
    std::optional<Whole> m_elementsAlone;
    std::optional<std::pair<LayerKey, QList<CanvasElement>>> m_ordered;
    bool m_orderedExact = false;
    std::optional<PickedElements> m_orderedSelection;
    QRect m_orderedOutlineArea;
    bool m_orderedDelivered = false;
    struct Outlines {
        SelectionOverlay::Input selection;
        qreal pixelRatio = 1;
        QRect area;
        QPixmap pixmap;
    };
    std::optional<Outlines> m_outlines;
    struct Move {
        PickedElements before;
        PickedElements after;
        std::optional<QPointF> shift;
    };
    std::optional<Move> m_lastMove;
    struct Damage {
        QList<CanvasElement> before;
        QList<CanvasElement> after;
        bool wholeOnFirstPicture = false;
        std::optional<QList<QRectF>> areas;
    };
    // Until the paint: kept longer, it would keep lists of elements the document let go.
    std::optional<Damage> m_lastDamage;
    bool m_awaitingWorker = false;
};
