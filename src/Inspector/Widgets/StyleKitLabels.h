#pragma once

#include <QString>

class QLabel;
class QWidget;

// The small texts and rules of the style bar's popovers.
// A section heading in capitals ("COLOUR").
QLabel* makeStyleSectionLabel(const QString& title, QWidget* parent = nullptr);
// A titled row: the title in the secondary colour, then `content` at the trailing end.
QWidget* makeStyleRow(const QString& title, QWidget* content, QWidget* parent = nullptr);
// A thin horizontal rule between parts of a popover.
QWidget* makeStyleDivider(QWidget* parent = nullptr);
// The bar's thin vertical separator, 1 × 18 points.
QWidget* makeStyleBarSeparator(QWidget* parent = nullptr);
