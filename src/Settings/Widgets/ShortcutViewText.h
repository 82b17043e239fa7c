#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

// The widget's font at a size given in the points the shortcut views are laid out in (one point a
// pixel at a scale of one), with a weight.
QFont shortcutViewFont(const QWidget& widget, qreal size, QFont::Weight weight = QFont::Normal);
// A label in that font and colour; `wrap` lets it take as many lines as it needs.
QLabel* shortcutViewLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& color,
                          QWidget* parent, bool wrap = false);
