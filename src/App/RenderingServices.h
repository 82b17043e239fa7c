#pragma once

class CanvasDocument;

// Starts what keeps the editor's rendering quick and its memory in check: the GPU gradient
// renderer is made off the GUI thread before the first background needs it, and the
// memory-pressure watch empties the render caches when memory runs short or the program goes
// idle, keeping what `document` shows. Call once the application object exists.
void startRenderingServices(CanvasDocument& document);
