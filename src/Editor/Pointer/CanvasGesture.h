#pragma once

#include "Editor/Pointer/CanvasInteraction.h"

#include <QPointF>
#include <QRectF>
#include <Qt>
#include <memory>
#include <optional>

class CanvasDocument;
class CanvasReadout;
class EditScope;

// A press with the text, step or emoji tool only clears the selection while an element other than
// a picture is selected and no text is being edited; the next press places.
bool placementClickDeselects(const CanvasDocument& document);

// Turns a press, drag and release on the canvas into document edits. The view feeds it canvas
// points (view points divided by the zoom) with the modifiers held at that moment; Control stands
// for the Command key. Every gesture starts with `begin` and ends with `end`, after which the state
// is `None` again.
class CanvasGesture {
public:
    struct HandleHit {
        CanvasHandle handle;
        CanvasElement element;
    };

    // The selected magnifier and the picture it enlarges, while its source can be dragged.
    struct MagnifierTarget {
        CanvasElement item;
        CanvasElement host;
    };

    CanvasGesture(CanvasDocument& document, CanvasReadout& readout);
    ~CanvasGesture();

    void begin(QPointF point, Qt::KeyboardModifiers modifiers);
    void update(QPointF point, Qt::KeyboardModifiers modifiers);
    void end(QPointF point, Qt::KeyboardModifiers modifiers, int clickCount);

    const CanvasInteraction::State& state() const { return m_state; }
    // The handle of the single selected element under the point.
    std::optional<HandleHit> handleHit(QPointF point) const;
    // The elements as the editor shows them: during a source drag, with the magnifier moved and
    // kept directly above its new picture.
    QList<CanvasElement> displayedElements() const;
    std::optional<MagnifierTarget> selectedMagnifierSource() const;
    // The centre of the area a magnifier enlarges, in canvas points.
    static QPointF magnifierSourcePoint(const MagnifierTarget& target);
    // Within 13.2 screen points of the selected magnifier's source point.
    bool magnifierSourceHandleHit(QPointF point) const;
    // Moves the selected magnifier's source by canvas points, as one "Move Magnifier Source" step,
    // re-anchoring it to the picture it lands on; nothing without a selected magnifier source.
    void nudgeMagnifierSource(double dx, double dy);
    // Whether a press on the handle drags it: a picture's handles yield to the drawing tools.
    bool handleCounts(const HandleHit& hit) const;
    // The area that takes presses: the canvas, widened around a single selection so its outer
    // handles stay reachable.
    QRectF interactionBounds() const;
    // Raised after an edit while a text element is edited in place, so the editor takes the
    // keyboard back.
    int textFocusToken() const { return m_textFocusToken; }

private:
    void beginPress(const CanvasElement& element, QPointF point, bool additive);
    void beginHandleDrag(const HandleHit& hit, QPointF point);
    void placeByClick(EditorTool tool, QPointF point);
    void updatePressed(const CanvasInteraction::Pressed& pressed, QPointF point,
                       Qt::KeyboardModifiers modifiers);
    void updateMove(const CanvasInteraction::Moving& moving, QPointF point, bool shift);
    void updateResizing(const CanvasInteraction::Resizing& resizing, QPointF point);
    void updateEndpoint(const CanvasInteraction::Endpoint& endpoint, QPointF point, bool shift);
    void updateMarquee(CanvasInteraction::Marquee& marquee, QPointF point);
    bool sourceDragHolds(const MagnifierSourceDrag& drag) const;
    void endMagnifierSource(const CanvasInteraction::MagnifierSource& source, QPointF point);
    void endPressed(const CanvasInteraction::Pressed& pressed, QPointF point, int clickCount);
    void finish();

    CanvasDocument& m_document;
    CanvasReadout& m_readout;
    CanvasInteraction::State m_state = CanvasInteraction::None{};
    // The undo step of the drag under way, from its first movement to the release.
    std::unique_ptr<EditScope> m_edit;
    int m_textFocusToken = 0;
};
