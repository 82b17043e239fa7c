/*
 * Holds the background presets, finds them by ID and settles the featured list and the default at
 * construction. Lookups go through an index from ID to position, which the constructor fills first
 * because resolving the featured names depends on it. A built-in grey preset stands in when there
 * is nothing to choose from.
 */
#include "Backgrounds/BackgroundLibrary.h"

#include "Backgrounds/ColorFlowLibrary.h"

namespace {

const QString smoothStyle = QStringLiteral("Smooth");

MeshNode neutralNode(double x, double y, double white) {
    return MeshNode{x, y, RGB{white, white, white}, {}};
}

} // namespace

BackgroundLibrary::BackgroundLibrary(std::vector<BackgroundPreset> presets) : m_presets(std::move(presets)) {
    for (qsizetype i = 0; i < qsizetype(m_presets.size()); ++i) {
        // With duplicate IDs the first preset wins; later ones stay in the list but cannot be
        // found by ID.
        if (!m_indexByID.contains(m_presets[i].id))
            m_indexByID.insert(m_presets[i].id, i);
    }
    for (const QString& name : featuredSceneNames()) {
        // A featured name without a matching preset is skipped, so the featured list can be
        // shorter than the names or empty.
        if (const BackgroundPreset* preset = presetWithID(ColorFlowLibrary::presetIDPrefix + name))
            m_featured.push_back(*preset);
    }
    // Searches from the end, so the last smooth featured preset becomes the default: with smooth
    // ones at 0 and 2 of four, the one at 2 is taken.
    for (auto it = m_featured.rbegin(); it != m_featured.rend(); ++it) {
        if (it->styleName() == smoothStyle) {
            m_defaultPresetID = it->id;
            return;
        }
    }
    if (!m_featured.empty())
        m_defaultPresetID = m_featured.back().id;
    else if (!m_presets.empty())
        m_defaultPresetID = m_presets.front().id;
    else
        m_defaultPresetID = neutralPreset().id;
}

const BackgroundLibrary& BackgroundLibrary::shared() {
    static const BackgroundLibrary library(ColorFlowLibrary::loadPresets());
    return library;
}

// The pointer refers into the library's own list, so it must not outlive the library.
const BackgroundPreset* BackgroundLibrary::presetWithID(const QString& id) const {
    const auto it = m_indexByID.constFind(id);
    return it == m_indexByID.constEnd() ? nullptr : &m_presets[size_t(*it)];
}

const BackgroundPreset& BackgroundLibrary::defaultPreset() const {
    const BackgroundPreset* preset = presetWithID(m_defaultPresetID);
    // With no presets loaded, the default ID is the neutral one, which the index does not hold, so
    // the lookup fails and the neutral preset is returned directly.
    return preset ? *preset : neutralPreset();
}

std::vector<BackgroundPreset>
BackgroundLibrary::presetsInCollection(BackgroundPreset::Collection collection) const {
    std::vector<BackgroundPreset> result;
    for (const BackgroundPreset& preset : m_presets) {
        if (preset.collection == collection)
            result.push_back(preset);
    }
    return result;
}

const BackgroundPreset& BackgroundLibrary::neutralPreset() {
    static const BackgroundPreset preset = [] {
        BackgroundPreset p;
        p.id = QStringLiteral("colorflow:neutral");
        p.title = QStringLiteral("NEUTRAL");
        p.document.rows = 2;
        p.document.cols = 2;
        // The nodes run row by row, four for the 2 by 2 mesh, one at each corner.
        p.document.nodes = {neutralNode(0, 0, 0.08), neutralNode(1, 0, 0.19), neutralNode(0, 1, 0.19),
                            neutralNode(1, 1, 0.11)};
        p.document.blend = MeshBlend::rgb;
        p.document.backdrop = SolidBackdrop{RGB{0.11, 0.11, 0.11}};
        return p;
    }();
    return preset;
}
