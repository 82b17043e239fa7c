#pragma once

class QFrame;
class QWidget;

// A one-pixel horizontal line in the text colour at `textOpacity`, between rows and sections.
QFrame* hairline(double textOpacity, QWidget* parent = nullptr);
