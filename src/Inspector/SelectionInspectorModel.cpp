/*
 * Decides which rows the inspector shows for the selection and carries their values between the
 * sliders and the document. SelectionInspectorState::of picks the mode and, for a single element,
 * takes the rows of its kind from selectionRows. selectionSliderSpec gives a row its range, while
 * selectionRowValue and setSelectionRowValue go through the member that rowField returns. Rotation
 * takes its own path in both, as the element holds it in radians and the slider works in degrees.
 */
#include "Inspector/SelectionInspectorModel.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Document/StyleRanges.h"
#include "Rendering/Geometry/Degrees.h"

namespace {

using SelectionKind = CanvasElementKind::Type;

// Maps a row to the element member it edits. Rotation, content and number give null, so callers
// must test the result before using it.
double CanvasElement::*rowField(SelectionRow row) {
    switch (row) {
    case SelectionRow::cornerRadius:
        return &CanvasElement::cornerRadius;
    case SelectionRow::shadow:
        return &CanvasElement::shadow;
    case SelectionRow::blur:
        return &CanvasElement::blurRadius;
    case SelectionRow::arc:
        return &CanvasElement::arrowBend;
    case SelectionRow::headAngle:
        return &CanvasElement::arrowheadAngle;
    case SelectionRow::rotation:
    case SelectionRow::content:
    case SelectionRow::number:
        break;
    }
    return nullptr;
}

} // namespace

QList<SelectionRow> selectionRows(CanvasElementKind::Type kind) {
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // left out here.
    switch (kind) {
    case SelectionKind::image:
        return {SelectionRow::rotation, SelectionRow::cornerRadius, SelectionRow::shadow};
    case SelectionKind::text:
        return {SelectionRow::content, SelectionRow::rotation};
    case SelectionKind::emoji:
    case SelectionKind::draw:
    case SelectionKind::rectangle:
    case SelectionKind::ellipse:
        return {SelectionRow::rotation};
    case SelectionKind::arrow:
        return {SelectionRow::arc, SelectionRow::headAngle};
    case SelectionKind::counter:
        return {SelectionRow::number};
    case SelectionKind::blur:
        return {SelectionRow::rotation, SelectionRow::blur, SelectionRow::cornerRadius};
    // These kinds have no rows and fall through to the empty list.
    case SelectionKind::line:
    case SelectionKind::highlight:
    case SelectionKind::magnifier:
        break;
    }
    return {};
}

SliderRowSpec selectionSliderSpec(SelectionRow row, CanvasElementKind::Type kind) {
    switch (row) {
    case SelectionRow::rotation:
        return {QStringLiteral("Rotation"), -180, 180, QStringLiteral("\u00b0"), 1};
    case SelectionRow::cornerRadius:
        // The one range that depends on the kind: a blur stops at 80, a picture at 120.
        return {QStringLiteral("Corner radius"), 0, kind == SelectionKind::blur ? 80.0 : 120.0,
                QStringLiteral("px"), 1};
    case SelectionRow::shadow:
        return {QStringLiteral("Shadow"), 0, 80, QStringLiteral("px"), 1};
    case SelectionRow::blur:
        return {QStringLiteral("Blur"), 2, 60, QStringLiteral("px"), 1};
    case SelectionRow::arc:
        return {QStringLiteral("Arc"), StyleRanges::arrowBend.minimum, StyleRanges::arrowBend.maximum,
                QString(), 100};
    case SelectionRow::headAngle:
        return {QStringLiteral("Head angle"), StyleRanges::arrowheadAngle.minimum,
                StyleRanges::arrowheadAngle.maximum, QStringLiteral("\u00b0"), 1};
    // These two rows are not sliders, so they yield a default spec.
    case SelectionRow::content:
    case SelectionRow::number:
        break;
    }
    return {};
}

SelectionInspectorState SelectionInspectorState::of(const CanvasDocument& document) {
    SelectionInspectorState state;
    // Tested first, because selectedElement also yields an element when several are selected. With
    // nothing selected neither branch runs and the state keeps its defaults.
    if (document.selectedIDs().size() >= 2) {
        state.mode = Mode::several;
        state.count = int(document.selectedIDs().size());
    } else if (const std::optional<CanvasElement> element = document.selectedElement()) {
        state.mode = Mode::one;
        state.elementID = element->id;
        state.kind = element->type();
        state.rows = selectionRows(element->type());
    }
    return state;
}

QString SelectionInspectorState::severalTitle() const {
    return QString::number(count) + QStringLiteral(" layers selected");
}

// Gives 0 with nothing selected, and also for content and number, which have no member in
// rowField.
double selectionRowValue(const CanvasDocument& document, SelectionRow row) {
    const std::optional<CanvasElement> element = document.selectedElement();
    if (!element) {
        return 0;
    }
    if (row == SelectionRow::rotation) {
        // An element turned by pi/2 radians reads as 90.
        return element->rotation * degreesPerRadian;
    }
    double CanvasElement::*field = rowField(row);
    return field ? (*element).*field : 0;
}

// Takes values in the units that selectionRowValue returns, so rotation is passed on in degrees.
// Content and number are ignored.
void setSelectionRowValue(CanvasDocument& document, SelectionRow row, double value) {
    if (row == SelectionRow::rotation) {
        document.setSelectedRotation(value);
    } else if (double CanvasElement::*field = rowField(row)) {
        // selectedElement hands out a copy, so the write has to go through the document to reach
        // the canvas.
        document.setSelectedInspectorValue(field, value);
    }
}
