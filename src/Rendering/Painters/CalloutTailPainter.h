#pragma once

#include "Document/Element/CanvasElement.h"

class QPainter;

// The callout tail of a text note that has a calloutTarget, in canvas points: a leader line from
// the box edge to the target with a dot on it (with a soft shadow when `showShadow`), or a speech
// bubble, the dark rounded box and a wedge toward the target, which stands in for the note's own
// backdrop. Faded by the note's opacity; nothing for a note without a target.
void paintCalloutTail(QPainter& painter, const CanvasElement& note, bool showShadow);
