/*
 * Turns a slider's begin, change and end into document edits along one of two paths. If the live
 * preview was started in open(), changes go to it and end() writes its values in one go; otherwise
 * each change is scheduled as a write of its own. The edit scope must outlast both kinds of write,
 * so it is closed last.
 */
#include "Backgrounds/Widgets/BackgroundAdjustmentDrag.h"

#include "Backgrounds/AdjustmentPreviewSession.h"
#include "Document/Document/CanvasDocument.h"

namespace {

const QString adjustBackground = QStringLiteral("Adjust Background");

} // namespace

BackgroundAdjustmentDrag::BackgroundAdjustmentDrag(CanvasDocument& document, BackgroundControl control,
                                                   const ViewTimerFactory& timers)
    : m_document(document), m_control(std::move(control)), m_updates(timers) {}

BackgroundAdjustmentDrag::~BackgroundAdjustmentDrag() = default;

double BackgroundAdjustmentDrag::currentValue() const {
    return m_document.settings().backgroundAdjustments.values.value(m_control.id, m_control.value);
}

void BackgroundAdjustmentDrag::begin() {
    open(std::nullopt);
}

void BackgroundAdjustmentDrag::open(const std::optional<CanvasDocument::UndoMerge>& merge) {
    // A scope left open by an earlier edit is closed before the next one starts, so two never
    // overlap.
    m_scope.reset();
    m_scope.emplace(m_document, adjustBackground, merge);
    BackgroundAdjustmentPreview& preview = m_document.backgroundAdjustmentPreview();
    if (preview.surfaceCount > 0) {
        beginAdjustmentPreview(preview, m_document.settings());
    }
}

void BackgroundAdjustmentDrag::change(double value) {
    BackgroundAdjustmentPreview& preview = m_document.backgroundAdjustmentPreview();
    if (preview.isActive()) {
        updateAdjustmentPreview(preview, m_control, value);
        return;
    }
    // The preset is noted now because the write may run later, when another preset could be in
    // place; write() then drops the value.
    const QString presetID = m_document.settings().presetID();
    m_updates.schedule([this, presetID, value] { write(presetID, value); });
}

void BackgroundAdjustmentDrag::end() {
    const std::optional<QMap<QString, double>> values =
        takeAdjustmentPreview(m_document.backgroundAdjustmentPreview());
    if (values && *values != m_document.settings().backgroundAdjustments.values) {
        CanvasSettings settings = m_document.settings();
        settings.backgroundAdjustments.values = *values;
        m_document.setSettings(settings);
    }
    // Must come before the scope closes, so that a write made here still belongs to this edit.
    m_updates.finish();
    m_scope.reset();
}

void BackgroundAdjustmentDrag::step(double value) {
    // The key carries the control's id, so steps on one slider do not fold into those on another.
    open(CanvasDocument::UndoMerge{QStringLiteral("background adjustment ") + m_control.id, m_document.now(),
                                   stepMergeMilliseconds});
    change(value);
    end();
}

void BackgroundAdjustmentDrag::leave() {
    m_updates.cancel();
    m_document.backgroundAdjustmentPreview().end();
    m_scope.reset();
}

void BackgroundAdjustmentDrag::write(const QString& presetID, double value) {
    // currentValue() falls back to the control's own number, so setting that number while nothing
    // is stored leaves the settings untouched.
    if (m_document.settings().presetID() != presetID || value == currentValue()) {
        return;
    }
    CanvasSettings settings = m_document.settings();
    settings.backgroundAdjustments.values.insert(m_control.id, value);
    m_document.setSettings(settings);
}
