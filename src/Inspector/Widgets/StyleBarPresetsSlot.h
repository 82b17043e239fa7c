#pragma once

class CanvasDocument;
class QWidget;

// The style presets menu of the bar, shown after a separator in every context but the hidden one
// and several elements, on the presets of this process. A null result would leave out it and its
// separator.
QWidget* makeStylePresetsMenu(CanvasDocument& document, QWidget* parent);
