#pragma once

#include <QColor>

class QPalette;
class QWidget;

// The palette's text colour at `opacity`: the faded texts and plates of the editor and inspector.
QColor textTint(const QPalette& palette, double opacity);
// Shows `widget`'s text in its own text colour at `opacity` (a secondary line of text).
void fadeText(QWidget& widget, double opacity);
