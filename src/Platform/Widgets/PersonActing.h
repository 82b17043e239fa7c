#pragma once

#include <functional>

class QWidget;

// A test of whether the person is acting in `window` at this moment: a key press, click, drag step
// or wheel turn of theirs is being handled while `window`, or a dialog, menu or popup opened over
// it, is the active window. What the program does on its own meanwhile (a timer, a picture that
// lands, work queued for later) is not the person's act, and another window of its own (the
// settings window over the editor) is not `window`. Making the test starts watching the input.
std::function<bool()> personActsIn(const QWidget& window);
