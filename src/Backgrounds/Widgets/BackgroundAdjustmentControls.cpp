/*
 * Keeps a header, a Reset button and a column of slider rows in step with the document's settings.
 * Nothing is passed in by callers after construction: every settings change runs refresh(), which
 * updates the button each time but rebuilds the header and rows only when the base preset's id
 * differs from the one last shown. Reset writes to the document, and the panel and its rows learn
 * of it through the same signal.
 */
#include "Backgrounds/Widgets/BackgroundAdjustmentControls.h"

#include "Backgrounds/BackgroundPreset.h"
#include "Backgrounds/GalleryBackground.h"
#include "Backgrounds/Widgets/BackgroundAdjustmentSlider.h"
#include "Document/Document/CanvasDocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

BackgroundAdjustmentControls::BackgroundAdjustmentControls(CanvasDocument& document,
                                                           const ViewTimerFactory& timers, QWidget* parent)
    : QWidget(parent), m_document(document), m_timers(timers), m_header(new QLabel(this)),
      m_reset(new QPushButton(QStringLiteral("Reset"), this)), m_rows(new QVBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    QFont caption = m_header->font();
    caption.setPointSizeF(caption.pointSizeF() - 1);
    caption.setWeight(QFont::Medium);
    m_header->setFont(caption);
    header->addWidget(m_header);
    header->addStretch(1);
    QFont mini = m_reset->font();
    mini.setPointSizeF(mini.pointSizeF() - 2);
    m_reset->setFont(mini);
    m_reset->setAutoDefault(false);
    header->addWidget(m_reset);
    layout->addLayout(header);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    layout->addLayout(m_rows);
    connect(m_reset, &QPushButton::clicked, this, &BackgroundAdjustmentControls::reset);
    connect(&document, &CanvasDocument::settingsChanged, this, &BackgroundAdjustmentControls::refresh);
    refresh();
}

QString BackgroundAdjustmentControls::headerText() const {
    return m_header->text();
}

QList<BackgroundAdjustmentSlider*> BackgroundAdjustmentControls::sliders() const {
    // Found by walking the child widgets, so a row counts from the moment it gets this panel as
    // parent until it loses it.
    return findChildren<BackgroundAdjustmentSlider*>();
}

void BackgroundAdjustmentControls::refresh() {
    const CanvasSettings& settings = m_document.settings();
    // Done before the early return below, because adjustments come and go while the preset stays
    // the same.
    m_reset->setEnabled(!settings.backgroundAdjustments.isEmpty());
    const BackgroundPreset& preset = canvasBasePreset(settings);
    // m_presetID starts empty, so the first call builds the rows whatever the id is.
    if (preset.id == m_presetID && !m_presetID.isEmpty()) {
        return;
    }
    m_presetID = preset.id;
    m_header->setText(preset.styleName() + QStringLiteral(" · ") + preset.title);
    // Rows leave later: one of them may be the sender of the change being handled.
    for (BackgroundAdjustmentSlider* row : sliders()) {
        row->hide();
        // Losing its parent takes the row out of sliders() at once, though the object lives on
        // until the event loop deletes it.
        row->setParent(nullptr);
        row->deleteLater();
    }
    for (const BackgroundControl& control : preset.adjustmentControls()) {
        m_rows->addWidget(new BackgroundAdjustmentSlider(m_document, control, m_timers, this));
    }
}

void BackgroundAdjustmentControls::reset() {
    m_document.recordUndo(QStringLiteral("Reset Background Adjustments"));
    // The settings are copied whole and only the adjustments replaced, so the preset and
    // everything else stay as they were.
    CanvasSettings settings = m_document.settings();
    settings.backgroundAdjustments = BackgroundAdjustments();
    m_document.setSettings(settings);
}
