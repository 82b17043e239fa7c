#pragma once

class CanvasDocument;
class QProcessEnvironment;

// For automation: with VISTROLA_TEXT set and an empty canvas, puts a text note with that text
// ("\n" written out as backslash-n starts a new line) at (640, 400); VISTROLA_EDIT opens it for
// editing and VISTROLA_NOWRAP lays it out without wrapping.
void applyLaunchEnvironment(CanvasDocument& document, const QProcessEnvironment& environment);
