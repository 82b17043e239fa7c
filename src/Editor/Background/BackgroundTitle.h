#pragma once

#include <QString>

struct CanvasSettings;

// The short name of a canvas's background, for the Background button's tool tip and the
// inspector's Background row.
QString backgroundTitle(const CanvasSettings& settings);
