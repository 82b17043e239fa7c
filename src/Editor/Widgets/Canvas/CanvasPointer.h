#pragma once

#include "Editor/Overlays/SelectionOverlay.h"
#include "Editor/Pointer/CanvasGesture.h"
#include "Editor/Pointer/CanvasHover.h"
#include "Editor/Pointer/DrawingStroke.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QTransform>
#include <QUuid>
#include <optional>

class CanvasDocument;
class CanvasReadout;
class CanvasView;
class QMouseEvent;
class QPainter;
class QVariantAnimation;

// The canvas view's pointer: presses, drags and releases go to the canvas gesture (or, with the
// draw tool, to the freehand stroke) in canvas points; hovering picks the handle to mark and the
// cursor; and it paints the editing overlays of the gesture under way.
class CanvasPointer : public QObject {
    Q_OBJECT

public:
    CanvasPointer(CanvasDocument& document, CanvasReadout& readout, CanvasView& view);

    const CanvasGesture& gesture() const { return m_gesture; }
    const DrawingStroke& stroke() const { return m_stroke; }
    const std::optional<CanvasHandle>& hoverHandle() const { return m_hoverHandle; }
    // The cursor last set on the view, and how often one was set.
    const std::optional<EditorCursor>& lastCursor() const { return m_lastCursor; }
    int cursorChanges() const { return m_cursorChanges; }

    // A point of the view in canvas points, at the current zoom and pan.
    QPointF canvasPoint(QPointF viewPoint) const;
    // What the content shows: the document's elements, with a magnifier's source moved while it
    // is dragged.
    QList<CanvasElement> displayedElements() const { return m_gesture.displayedElements(); }
    // The overlays in canvas points (the painter already maps them to the view). Without
    // `selectionOutlines` the outlines and lock badges of the selection are left to the caller,
    // which draws a large selection from a kept picture of them.
    void paintOverlays(QPainter& painter, bool selectionOutlines = true) const;
    // The selection as the overlays draw it; none of it while the selection settles after a drag
    // (it is drawn scaled then).
    std::optional<SelectionOverlay::Input> steadySelection() const;
    // What the overlays other than the snap guides cover, in canvas points, with room for their
    // strokes, handles and shadows.
    QList<QRectF> overlayAreas() const;
    // Where the magnifier source handle stands in the view, while there is one.
    std::optional<QRectF> magnifierSourceHandleRect() const;
    // Moves the selected magnifier's source by canvas points (the handle's keyboard actions).
    void nudgeMagnifierSource(double dx, double dy);

Q_SIGNALS:
    // Something the overlays show changed.
    void overlaysChanged();
    // A drag of the note being typed (or one of its handles) ended: the keyboard goes back to it.
    void textFocusReturned();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool press(QMouseEvent& event, int clickCount);
    bool move(QMouseEvent& event);
    bool release(QMouseEvent& event);
    void hoverAt(std::optional<QPointF> viewPoint);
    void refreshHover();
    void applyCursor(const EditorCursor& cursor);
    bool strokeTakes(QPointF canvasPoint) const;
    // The selection swells a little and settles back when a drag drops it.
    void settle();
    SelectionOverlay::Input selectionInput() const;
    // The selected elements among `shown`, found again only when the elements or the selection
    // changed: a frame asks for them several times, and a large selection copies each element.
    PickedElements selectedAmong(const QList<CanvasElement>& shown) const;
    // The settling selection's scale about the centre of `selection`.
    QTransform settleTransform(const SelectionOverlay::Input& selection) const;
    // Where the outlines and handles of `selection` paint, in canvas points, worked out again only
    // when its elements, the zoom or the settling changed: the change and the frame that shows it
    // both ask, and a large selection is thousands of areas.
    QList<QRectF> selectionAreas(const SelectionOverlay::Input& selection) const;

    CanvasDocument& m_document;
    CanvasReadout& m_readout;
    bool m_keyboardFocus = false;
    CanvasView& m_view;
    CanvasGesture m_gesture;
    DrawingStroke m_stroke;
    bool m_gestureActive = false;
    bool m_stroking = false;
    int m_clickCount = 1;
    std::optional<QPointF> m_hoverPoint;
    std::optional<CanvasHandle> m_hoverHandle;
    std::optional<EditorCursor> m_lastCursor;
    int m_cursorChanges = 0;
    qint64 m_dropToken = 0;
    QVariantAnimation* m_settle = nullptr;
    double m_settleScale = 1;
    struct Selected {
        QList<CanvasElement> shown;
        QSet<QUuid> ids;
        PickedElements elements;
    };
    mutable std::optional<Selected> m_selected;
    struct SelectionAreas {
        PickedElements elements;
        double zoom = 1;
        QTransform settling;
        QList<QRectF> areas;
    };
    mutable std::optional<SelectionAreas> m_selectionAreas;
};
