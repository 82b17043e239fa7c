#pragma once

class CanvasDocument;
class PictureIntake;
class QWidget;

// Starts what keeps the editor's memory in check: the memory-pressure watch empties the render
// caches when memory runs short or the program goes idle, keeping what `document` shows. Call once
// the application object exists.
void startRenderingServices(CanvasDocument& document);

// Keeps OpenGL from starting before `window` has painted its first frame with the pictures it was
// started with (`launchPictures` read them): starting it costs a core and some 70 MiB that the
// first frame, drawn on the CPU, has no use for. Background renders asked for before then wait for
// that frame (or for the window to go) and render on the CPU; later ones start OpenGL when they
// ask for it.
void holdGpuRendersUntilFirstFrame(QWidget& window, const PictureIntake& launchPictures);

// How many background renders are waiting for the first frame now.
int gpuRendersAwaitingFirstFrame();
