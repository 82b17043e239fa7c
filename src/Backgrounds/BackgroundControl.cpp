/*
 * Builds the sliders a preset offers from its effects and writes slider numbers as text. Each
 * effect in the list contributes its own controls, with the preset's settings as defaults, and the
 * added grain closes the list.
 */
#include "Backgrounds/BackgroundControl.h"

#include "Backgrounds/BackgroundPreset.h"

#include <charconv>
#include <cmath>
#include <variant>

namespace {

// The position counts every effect, including those without controls: a watercolor after one such
// effect gets "1.edge", not "0.edge". Reordering effects would therefore detach stored values.
std::vector<BackgroundControl> effectControls(const MeshEffect& effect, qsizetype position) {
    const QString prefix = QString::number(position) + QLatin1Char('.');
    if (const auto* watercolor = std::get_if<Watercolor>(&effect)) {
        return {
            {prefix + "edge", QStringLiteral("Painted edges"), watercolor->edgeIntensity, 0, 2, {}},
            {prefix + "bleed", QStringLiteral("Color bleed"), watercolor->colorBleed, 0, 3, {}},
            {prefix + "paper", QStringLiteral("Paper texture"), watercolor->paperTexture, 0, 1, {}},
        };
    }
    // Spacing is the cell count turned into a percentage: 20 cells give 5%, and the range of 2 to
    // 25 spans 50 down to 4 cells.
    if (const auto* glass = std::get_if<GlassEffect>(&effect)) {
        return {
            {prefix + "angle", QStringLiteral("Angle"), glass->angle, 0, 180, QStringLiteral("°")},
            {prefix + "spacing", QStringLiteral("Spacing"), 100.0 / glass->cells, 2, 25, QStringLiteral("%")},
            {prefix + "distortion", QStringLiteral("Distortion"), glass->distortion, 0, 100, {}},
            {prefix + "frost", QStringLiteral("Frost"), glass->frost, 0, 1, {}},
        };
    }
    return {};
}

} // namespace

const BackgroundControl BackgroundControl::grain{
    QStringLiteral("grain"), QStringLiteral("Added grain"), 0, 0, 1, {}};
const BackgroundControl BackgroundControl::exposure{
    QStringLiteral("exposure"), QStringLiteral("Exposure"), 0, -1, 1, {}};

QString adjustmentNumberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // 45 comes out as "45" and gains ".0"; 0.5 and 1e+30 already read as floating-point numbers,
    // and infinities and NaN stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

std::vector<BackgroundControl> BackgroundPreset::adjustmentControls() const {
    std::vector<BackgroundControl> controls;
    for (qsizetype i = 0; i < qsizetype(document.effects.size()); ++i) {
        for (BackgroundControl& control : effectControls(document.effects[size_t(i)], i))
            controls.push_back(std::move(control));
    }
    controls.push_back(BackgroundControl::grain);
    return controls;
}
