#pragma once

#include "Document/Element/CanvasElementKind.h"
#include "Inspector/SliderRowModel.h"

#include <QList>
#include <QUuid>
#include <optional>

class CanvasDocument;

// The rows the selection inspector shows for one selected element, top to bottom, by kind.
enum class SelectionRow { content, number, rotation, cornerRadius, shadow, blur, arc, headAngle };

QList<SelectionRow> selectionRows(CanvasElementKind::Type kind);
// The slider of a row (content and number are no sliders); Corner radius runs to 120 on a picture
// and to 80 on a blur.
SliderRowSpec selectionSliderSpec(SelectionRow row, CanvasElementKind::Type kind);

// What the upper part of the Canvas tab shows for the current selection.
struct SelectionInspectorState {
    enum class Mode { nothing, several, one };
    Mode mode = Mode::nothing;
    // Several: the number of selected identifiers.
    int count = 0;
    // One: the element, its kind and rows.
    std::optional<QUuid> elementID;
    CanvasElementKind::Type kind = CanvasElementKind::Type::rectangle;
    QList<SelectionRow> rows;

    bool operator==(const SelectionInspectorState&) const = default;

    static SelectionInspectorState of(const CanvasDocument& document);
    // "2 layers selected" (the caption shows it in upper case).
    QString severalTitle() const;
};

// A slider row's value read from the selected element now (0 with nothing selected); Rotation in
// degrees.
double selectionRowValue(const CanvasDocument& document, SelectionRow row);
// Writes the value to every selected element (Rotation in degrees); records none (the row's drag
// records its step).
void setSelectionRowValue(CanvasDocument& document, SelectionRow row, double value);

// The step number's bounds.
inline constexpr int stepNumberMinimum = 1;
inline constexpr int stepNumberMaximum = 99;
