#pragma once

#include <QString>
#include <algorithm>

// One tunable parameter of a preset: the key of BackgroundAdjustments::values it is stored under,
// the slider's label, range and unit, and the preset's own setting (the slider's default).
//
// A control that tunes one of the preset's effects is named by the effect's position in the effect
// list, a dot and its key ("0.edge", "1.angle"); the added grain is "grain". A hidden "exposure"
// control is honoured when a stored record holds it but is never offered.
struct BackgroundControl {
    QString id;
    QString title;
    double value = 0;
    double lower = 0;
    double upper = 1;
    QString unit;

    double clamped(double v) const { return std::min(std::max(v, lower), upper); }

    // The added grain every preset offers, and the hidden exposure.
    static const BackgroundControl grain;
    static const BackgroundControl exposure;

    friend bool operator==(const BackgroundControl&, const BackgroundControl&) = default;
};

// Shortest text that reads back to the same double, whole numbers with ".0" (45 gives "45.0").
QString adjustmentNumberText(double value);
