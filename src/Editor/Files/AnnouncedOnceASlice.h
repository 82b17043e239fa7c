#pragma once

#include "Editor/Files/SlicedWork.h"

class CanvasDocument;

// A slice scope under which the document's changed signals wait until the slice ends: each step
// still records its own undo step, but the canvas, the layers and the other listeners of the document
// catch up once a slice instead of once a step, so a slice costs the same however much is placed.
SlicedWork::SliceScope announcedOnceASlice(CanvasDocument& document);
