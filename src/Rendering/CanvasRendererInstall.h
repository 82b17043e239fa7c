#pragma once

// Makes CanvasDocument::renderImage draw through the canvas painter. The program calls it once at
// start-up, before the command line runs.
void installCanvasRenderer();
