#pragma once

#include "Chromafold/MeshDocument.h"

#include <QColor>
#include <QString>
#include <vector>

struct BackgroundAdjustments;
struct BackgroundControl;

// One built-in canvas background: a named mesh gradient from the ColorFlow library, drawn by the
// renderer at any size. Identified by its id alone: "colorflow:" and the scene name, or for an
// adjusted copy that id followed by "|" and the adjustment values.
struct BackgroundPreset {
    enum class Collection { colorFlow };

    QString id;
    QString title; // the scene name upper-cased
    Collection collection = Collection::colorFlow;
    MeshDocument document;

    // Identity is the id: title, collection and document are not compared.
    friend bool operator==(const BackgroundPreset& a, const BackgroundPreset& b) { return a.id == b.id; }

    // The process-wide library (ColorFlowLibrary::loadPresets), read once on first use from any
    // thread; immutable afterwards.
    static const std::vector<BackgroundPreset>& all();
    // Exact match; an adjusted id finds nothing. Null when absent; the preset lives for the process.
    // This and the default read only the scenes they need (PresetIndex), not the whole library.
    static const BackgroundPreset* presetWithID(const QString& id);
    static const std::vector<BackgroundPreset>& featured();
    static const QString& defaultPresetID();
    // Never absent: with no usable default in the library it is a neutral grey preset built in.
    static const BackgroundPreset& defaultPreset();
    static std::vector<BackgroundPreset> presetsInCollection(Collection collection);

    // The mean of the node colours (sRGB values as stored); grey for a document without nodes.
    QColor swatchColor() const;
    // Mean luminance of the node colours above 0.45.
    bool isLight() const;
    // "Watercolor", "Glass grid", "Glass strips" after the first watercolour or glass effect, else
    // "Smooth".
    QString styleName() const;

    // The tunable parameters, in the order the sliders show them (see BackgroundAdjustments.h).
    std::vector<BackgroundControl> adjustmentControls() const;
    // This preset with the adjustments applied and an id that names them; itself when nothing
    // changes.
    BackgroundPreset applyingAdjustments(const BackgroundAdjustments& adjustments) const;
};

// The sixteen scene names of the featured list, in gallery order.
const std::vector<QString>& featuredSceneNames();
