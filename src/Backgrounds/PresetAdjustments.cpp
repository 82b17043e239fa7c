#include "Backgrounds/BackgroundControl.h"
#include "Backgrounds/BackgroundPreset.h"
#include "Document/Document/BackgroundTypes.h"

#include <QStringList>
#include <cmath>
#include <variant>

namespace {

// The controls a stored record may name: the offered ones, then the hidden exposure.
std::vector<BackgroundControl> appliedControls(const BackgroundPreset& preset) {
    std::vector<BackgroundControl> controls = preset.adjustmentControls();
    controls.push_back(BackgroundControl::exposure);
    return controls;
}

class AdjustedValues {
public:
    AdjustedValues(const std::vector<BackgroundControl>& controls, const BackgroundAdjustments& adjustments)
        : m_controls(controls), m_values(adjustments.values) {}

    // The stored number clamped to the control's range; the fallback when the control does not
    // exist or the number is not finite, so stored data never reaches an effect as NaN.
    double value(const QString& id, double fallback) const {
        const BackgroundControl* control = find(id);
        if (!control)
            return fallback;
        const double stored = m_values.value(id, control->value);
        return std::isfinite(stored) ? control->clamped(stored) : fallback;
    }

    const BackgroundControl* find(const QString& id) const {
        for (const BackgroundControl& control : m_controls) {
            if (control.id == id)
                return &control;
        }
        return nullptr;
    }

private:
    const std::vector<BackgroundControl>& m_controls;
    const QMap<QString, double>& m_values;
};

void rewriteEffect(MeshEffect& effect, qsizetype position, const AdjustedValues& adjusted) {
    const QString prefix = QString::number(position) + QLatin1Char('.');
    if (auto* watercolor = std::get_if<Watercolor>(&effect)) {
        watercolor->edgeIntensity = adjusted.value(prefix + "edge", watercolor->edgeIntensity);
        watercolor->colorBleed = adjusted.value(prefix + "bleed", watercolor->colorBleed);
        watercolor->paperTexture = adjusted.value(prefix + "paper", watercolor->paperTexture);
    } else if (auto* glass = std::get_if<GlassEffect>(&effect)) {
        glass->angle = adjusted.value(prefix + "angle", glass->angle);
        // Spacing is the cell count as a percentage; its lower bound keeps stored data from
        // asking for an unbounded number of cells.
        glass->cells = 100.0 / adjusted.value(prefix + "spacing", 100.0 / glass->cells);
        glass->distortion = adjusted.value(prefix + "distortion", glass->distortion);
        glass->frost = adjusted.value(prefix + "frost", glass->frost);
    }
}

} // namespace

BackgroundPreset BackgroundPreset::applyingAdjustments(const BackgroundAdjustments& adjustments) const {
    const std::vector<BackgroundControl> controls = appliedControls(*this);
    std::vector<const BackgroundControl*> changed;
    for (const BackgroundControl& control : controls) {
        const auto it = adjustments.values.constFind(control.id);
        // A stored NaN is unequal to everything, so it counts as a change.
        if (it != adjustments.values.constEnd() && !(*it == control.value))
            changed.push_back(&control);
    }
    if (changed.empty())
        return *this;

    const AdjustedValues adjusted(controls, adjustments);
    BackgroundPreset result = *this;
    for (qsizetype i = 0; i < qsizetype(result.document.effects.size()); ++i)
        rewriteEffect(result.document.effects[size_t(i)], i, adjusted);

    // The added effects come after the preset's own, so they act on the finished picture.
    QStringList parts;
    for (const BackgroundControl* control : changed) {
        const double stored = adjustments.values.value(control->id);
        const double amount = std::isfinite(stored) ? control->clamped(stored) : control->value;
        if (control->id == BackgroundControl::grain.id)
            result.document.effects.emplace_back(std::in_place_type<FilmGrain>, amount, 1.5);
        else if (control->id == BackgroundControl::exposure.id)
            result.document.effects.emplace_back(std::in_place_type<ExposureContrast>, amount, 0.0);
        parts.append(control->id + QLatin1Char('=') + adjustmentNumberText(stored));
    }
    // The id names the adjustment, so caches keyed by id keep the adjusted picture apart.
    result.id = id + QLatin1Char('|') + parts.join(QLatin1Char(','));
    return result;
}
