#pragma once

class QAbstractScrollArea;

// A wheel notch over `panel` scrolls the panel: a combo box, slider or number box in it follows the
// wheel only while it has the keyboard focus, so scrolling down a page of settings never changes
// one that happens to pass under the pointer. Such controls in the panel no longer take the focus
// from the wheel either; a click or Tab gives it to them.
void wheelScrollsPanel(QAbstractScrollArea& panel);
