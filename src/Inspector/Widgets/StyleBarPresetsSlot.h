#pragma once

class CanvasDocument;
class QWidget;

// The style presets menu of the bar, shown after a separator in every context but the hidden one
// and several elements. Returns nullptr while this build has no presets menu; the bar then shows
// neither it nor its separator.
QWidget* makeStylePresetsMenu(CanvasDocument& document, QWidget* parent);
