/*
 * Supplies the canvas's titles, choice lists and size presets, and keeps a preset id in step with
 * its adjustments. A new settings object starts on the default preset, and changing the id through
 * the setter clears the adjustments, so code that sets both must set the id first. The lists are
 * built once, on first use, and handed out by reference.
 */
#include "Document/Document/CanvasSettings.h"

#include "Document/Document/BackgroundPresetCatalog.h"
#include "Document/File/HexColor.h"

#include <cmath>

QString canvasBackgroundTitle(CanvasBackground background) {
    switch (background) {
    case CanvasBackground::preset:
        return QStringLiteral("Preset");
    case CanvasBackground::solid:
        return QStringLiteral("Solid");
    case CanvasBackground::transparent:
        return QStringLiteral("None");
    case CanvasBackground::image:
        return QStringLiteral("Image");
    case CanvasBackground::blurred:
        return QStringLiteral("Blurred screenshot");
    case CanvasBackground::saved:
        return QStringLiteral("Saved gradient");
    }
    // Only a value outside the enum gets here; without a default case, compilers can warn when a
    // new kind is left out.
    return {};
}

const QList<CanvasBackground>& canvasBackgroundDefaultChoices() {
    static const QList<CanvasBackground> choices{CanvasBackground::preset, CanvasBackground::transparent,
                                                 CanvasBackground::image};
    return choices;
}

const QList<QColor>& canvasBackgroundNeutralSwatchColors() {
    static const QList<QColor> colors{QColor::fromRgbF(0.08f, 0.08f, 0.08f),
                                      QColor::fromRgbF(0.19f, 0.19f, 0.19f),
                                      QColor::fromRgbF(0.11f, 0.11f, 0.11f)};
    return colors;
}

CanvasSettings::CanvasSettings() : m_presetID(defaultBackgroundPresetID()) {}

void CanvasSettings::setPresetID(const QString& id) {
    // Setting the id already held keeps the adjustments.
    if (id != m_presetID) {
        backgroundAdjustments = BackgroundAdjustments();
    }
    m_presetID = id;
}

// Compares field by field, so a new field must be added here or a change to it goes unnoticed.
// Pictures are compared as pointers: two separate loads of one picture differ.
bool CanvasSettings::operator==(const CanvasSettings& o) const {
    return size == o.size && padding == o.padding && gap == o.gap && cornerRadius == o.cornerRadius &&
           background == o.background && sameColor(solidColor, o.solidColor) && showShadow == o.showShadow &&
           snapToGuides == o.snapToGuides && customImage == o.customImage && m_presetID == o.m_presetID &&
           backgroundAdjustments == o.backgroundAdjustments && savedGradient == o.savedGradient &&
           blurredTone == o.blurredTone && aspectLock == o.aspectLock;
}

const QList<CanvasPreset>& CanvasPreset::all() {
    // The ids are random and made when the list is first built, so they identify a preset only
    // within one run.
    static const QList<CanvasPreset> presets = [] {
        const QList<std::pair<const char*, QSizeF>> table{
            {"Landscape", {1280, 800}}, {"Wide", {1920, 1080}},  {"Square", {1080, 1080}},
            {"Portrait", {1080, 1350}}, {"Story", {1080, 1920}}, {"Twitter", {1600, 900}},
        };
        QList<CanvasPreset> list;
        for (const auto& [title, size] : table) {
            list.append(CanvasPreset{
                QUuid::createUuid(), QString::fromLatin1(title),
                QStringLiteral("%1 × %2").arg(qRound(size.width())).arg(qRound(size.height())), size});
        }
        return list;
    }();
    return presets;
}

std::optional<CanvasPreset> CanvasPreset::matching(QSizeF size) {
    for (const CanvasPreset& preset : all()) {
        // The comparison is strict: 1280.4 × 800 matches the 1280 × 800 preset, while 1280.5 × 800
        // does not.
        if (std::abs(preset.size.width() - size.width()) < 0.5 &&
            std::abs(preset.size.height() - size.height()) < 0.5) {
            return preset;
        }
    }
    return std::nullopt;
}
