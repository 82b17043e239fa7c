#pragma once

// Hands the preset library's default identifier and lookup to the canvas document, so that new
// canvases and stored preset identifiers resolve against the shipped library. Call once at
// start-up, before anything makes a canvas; the library itself is read on first use.
void installBackgroundLibrary();
