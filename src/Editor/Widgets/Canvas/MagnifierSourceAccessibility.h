#pragma once

class CanvasView;

// Screen readers reach the canvas's elements (CanvasElementAccessibility) and, with the keyboard,
// the magnifier source handle, which the canvas paints
// rather than shows as a widget: while a selected magnifier's source can be moved, the canvas view
// has one more accessible child, "Magnifier source", whose four actions move the source a canvas
// point at a time.
namespace MagnifierSourceAccessibility {

// Installs the canvas view's accessible interface (once per program).
void install();

} // namespace MagnifierSourceAccessibility
