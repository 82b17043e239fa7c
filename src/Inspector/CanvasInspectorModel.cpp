/*
 * Gathers the facts the canvas section is rebuilt from, and runs the rebalance inset slider
 * against the stored preference and the document. A drag goes beginDrag, then any number of
 * setValue calls, then endDrag. The undo mark taken at the start is what each setValue folds its
 * steps into, and the flag raised with it holds the zoom back until endDrag.
 */
#include "Inspector/CanvasInspectorModel.h"

#include "Document/Document/CanvasDocument.h"
#include "Platform/Preferences.h"
#include "Platform/SpokenQuantity.h"
#include "Platform/WholeNumber.h"

#include <algorithm>
#include <cmath>

namespace {

const QString subjectMarginKey = QStringLiteral("vistrola.capture.subjectMargin");

} // namespace

CanvasInspectorInputs CanvasInspectorInputs::of(const CanvasDocument& document) {
    CanvasInspectorInputs inputs;
    inputs.settings = document.settings();
    inputs.imageCount =
        int(std::count_if(document.elements().cbegin(), document.elements().cend(),
                          [](const CanvasElement& e) { return e.isKind(CanvasElementKind::Type::image); }));
    inputs.hasContent = document.contentBounds().has_value();
    inputs.gapIsLive = document.isArrangementIntact();
    return inputs;
}

void beginCanvasFitDrag(CanvasDocument& document) {
    document.setIsAdjustingCanvasFit(true);
}

void endCanvasFitDrag(CanvasDocument& document) {
    // Without a drag under way no fit is requested, so a second end does nothing.
    if (document.isAdjustingCanvasFit()) {
        document.setIsAdjustingCanvasFit(false);
        document.requestFit();
    }
}

RebalanceInset::RebalanceInset(CanvasDocument& document, Preferences& preferences)
    : m_document(document), m_preferences(preferences) {}

double RebalanceInset::value() const {
    return m_preferences.doubleValue(subjectMarginKey, 0.1);
}

QString RebalanceInset::valueText() const {
    return wholeNumberText(roundedWholeNumber(value() * 100)) + QStringLiteral("%");
}

QString RebalanceInset::accessibleValue() const {
    return spokenQuantity(roundedWholeNumber(value() * 100), SpokenUnit::percent);
}

void RebalanceInset::beginDrag() {
    // Taken before the first setValue of the drag, so that all its steps lie after the mark.
    m_drag = m_document.undoMark();
    beginCanvasFitDrag(m_document);
}

void RebalanceInset::setValue(double margin) {
    // NaN is caught first because std::clamp would hand it back unchanged; it becomes 0, while
    // 0.45 is held at 0.3.
    const double held = std::isnan(margin) ? lower : std::clamp(margin, lower, upper);
    m_preferences.setValue(subjectMarginKey, held);
    m_document.rebalance(true);
    if (m_drag) {
        // Every "Rebalance" of the drag folds into the first (none when nothing moved).
        m_document.coalesceUndo(*m_drag, QStringLiteral("Change Rebalance Inset"));
    }
}

void RebalanceInset::endDrag() {
    m_drag.reset();
    endCanvasFitDrag(m_document);
}
