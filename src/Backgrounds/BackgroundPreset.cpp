/*
 * Forwards the static queries to shared stores and derives a swatch colour, a lightness flag and a
 * style name from a preset's mesh document. The derived values are worked out again on each call
 * and not stored, so they follow any change to the document.
 */
#include "Backgrounds/BackgroundPreset.h"

#include "Backgrounds/BackgroundLibrary.h"
#include "Backgrounds/PresetIndex.h"

#include <variant>

// Bare scene names, without the "colorflow:" prefix of preset ids. Order matters beyond the
// gallery: the library's default is the last featured "Smooth" preset, so moving or appending a
// name can change it.
const std::vector<QString>& featuredSceneNames() {
    static const std::vector<QString> names = {"a011", "a003", "a005", "a007", "006", "023", "a012", "a013",
                                               "c025", "c019", "c018", "001",  "015", "041", "011",  "c023"};
    return names;
}

const std::vector<BackgroundPreset>& BackgroundPreset::all() {
    return BackgroundLibrary::shared().all();
}

const BackgroundPreset* BackgroundPreset::presetWithID(const QString& id) {
    return PresetIndex::shared().presetWithID(id);
}

const std::vector<BackgroundPreset>& BackgroundPreset::featured() {
    return BackgroundLibrary::shared().featured();
}

const QString& BackgroundPreset::defaultPresetID() {
    return PresetIndex::shared().defaultPresetID();
}

const BackgroundPreset& BackgroundPreset::defaultPreset() {
    return PresetIndex::shared().defaultPreset();
}

std::vector<BackgroundPreset> BackgroundPreset::presetsInCollection(Collection collection) {
    return BackgroundLibrary::shared().presetsInCollection(collection);
}

QColor BackgroundPreset::swatchColor() const {
    // Without this, the mean below would divide zero by zero.
    if (document.nodes.empty())
        return QColor(Qt::gray);
    double r = 0, g = 0, b = 0;
    for (const MeshNode& node : document.nodes) {
        r += node.color.r;
        g += node.color.g;
        b += node.color.b;
    }
    const double n = double(document.nodes.size());
    // Stored components may lie outside 0 to 1: reds of 1.2 and 1.0 average 1.1, which is cut to
    // 1.0.
    return QColor::fromRgbF(float(std::clamp(r / n, 0.0, 1.0)), float(std::clamp(g / n, 0.0, 1.0)),
                            float(std::clamp(b / n, 0.0, 1.0)));
}

bool BackgroundPreset::isLight() const {
    if (document.nodes.empty())
        return false;
    double sum = 0;
    for (const MeshNode& node : document.nodes)
        sum += node.color.luminance();
    // The comparison is strict: luminances 0.3 and 0.7 average 0.5 and count as light, while a
    // mean of exactly 0.45 does not.
    return sum / double(document.nodes.size()) > 0.45;
}

QString BackgroundPreset::styleName() const {
    // The first matching effect in document order decides; later ones are not looked at.
    for (const MeshEffect& effect : document.effects) {
        if (std::holds_alternative<Watercolor>(effect))
            return QStringLiteral("Watercolor");
        if (const auto* glass = std::get_if<GlassEffect>(&effect))
            return glass->shape == GlassEffect::Shape::grid ? QStringLiteral("Glass grid")
                                                            : QStringLiteral("Glass strips");
    }
    return QStringLiteral("Smooth");
}
