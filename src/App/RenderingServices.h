#pragma once

class CanvasDocument;
class PictureIntake;
class QWidget;

// Starts what keeps the editor's memory in check: the memory-pressure watch empties the render
// caches when memory runs short or the program goes idle, keeping what `document` shows. Call once
// the application object exists.
void startRenderingServices(CanvasDocument& document);

// Makes the GPU gradient renderer off the GUI thread before the first full background needs it,
// but only once `window` has painted its first frame with the pictures it was started with
// (`launchPictures` read them): starting OpenGL costs a core and tens of megabytes that the first
// frame, drawn on the CPU, has no use for. Background renders asked for before then wait for that
// frame (or for the window to go) and render on the CPU.
void warmUpRenderingAfterFirstFrame(QWidget& window, const PictureIntake& launchPictures);

// How many background renders are waiting for the first frame now.
int gpuRendersAwaitingFirstFrame();
