#pragma once

#include "Document/Document/CanvasSettings.h"
#include "Inspector/InspectorUndoStep.h"
#include "Inspector/SliderRowModel.h"

class CanvasDocument;
class Preferences;

// What the canvas section of the Canvas tab is built from. The document announces every edit (each
// frame of a drag on the canvas); the section is rebuilt only when these inputs differ.
struct CanvasInspectorInputs {
    CanvasSettings settings;
    // Pictures on the canvas, hidden ones included.
    int imageCount = 0;
    // At least one element is not hidden ("Fit content to padding" is shown).
    bool hasContent = false;
    // A multi-picture arrangement holds, its pictures unmoved and unturned.
    bool gapIsLive = false;

    bool operator==(const CanvasInspectorInputs&) const = default;

    static CanvasInspectorInputs of(const CanvasDocument& document);
    // The Gap row: only for an intact arrangement of two or more pictures.
    bool showsGapRow() const { return imageCount >= 2 && gapIsLive; }
};

inline const SliderRowSpec paddingRowSpec{QStringLiteral("Padding"), 0, 200, QStringLiteral("px"), 1};
inline const SliderRowSpec gapRowSpec{QStringLiteral("Gap"), 0, 160, QStringLiteral("px"), 1};

// A drag that changes the canvas size (Padding, the rebalance inset): the canvas follows each value
// and the editor zooms to fit once, when the drag ends.
void beginCanvasFitDrag(CanvasDocument& document);
void endCanvasFitDrag(CanvasDocument& document);

// The rebalance inset: the margin the subject keeps from the canvas edge
// ("vistrola.capture.subjectMargin", 0 to 0.3, 0.1 when absent). Each new value re-runs the
// rebalance; a whole drag leaves at most one step, "Change Rebalance Inset", and none when nothing
// moved; a change outside a drag keeps the rebalance's own "Rebalance" step.
class RebalanceInset {
public:
    RebalanceInset(CanvasDocument& document, Preferences& preferences);

    static constexpr double lower = 0;
    static constexpr double upper = 0.3;
    static constexpr double step = 0.01;

    double value() const;
    // "10%"; halves round away from zero (0.125 is 13%).
    QString valueText() const;
    // "10 percent".
    QString accessibleValue() const;

    void beginDrag();
    void setValue(double margin);
    void endDrag();
    bool isDragging() const { return m_drag.has_value(); }

private:
    CanvasDocument& m_document;
    Preferences& m_preferences;
    std::optional<CanvasDocument::UndoMark> m_drag;
};
