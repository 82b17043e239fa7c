#pragma once

#include "Document/Document/StyleSnapshot.h"

class CanvasDocument;
struct StylePreset;

// The style that saving a preset takes: the selected element's (the first of the selection set),
// with the document's emoji and step-marker sizes; with nothing selected, the style new elements
// take.
StyleSnapshot currentStyleSnapshot(const CanvasDocument& document);

// Records "Apply Preset", then gives the preset's style to new elements, to every step marker when
// its size differs, and to the selected elements as far as their kinds take it (selected notes are
// measured again). Undo brings back the elements, the selection and the step-marker size; the style
// for new elements stays the preset's.
void applyStylePreset(CanvasDocument& document, const StylePreset& preset);
