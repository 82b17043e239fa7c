#pragma once

#include "Editor/Commands/EditorActions.h"

// The clipboard commands on the text field that has the keyboard: a line or text edit, a spin box,
// an editable combo box, or any other widget taking typed text, which gets the standard key.
bool focusedWidgetTakesText();
// True when a focused text field took the command.
bool runOnFocusedText(TextCommand command);
