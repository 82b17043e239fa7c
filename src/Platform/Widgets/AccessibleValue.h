#pragma once

class QAbstractButton;
class QObject;
class QString;
class QVariant;
class QWidget;

// What assistive tools read of a control beyond its name and description, for which Qt's widgets
// have no setters. Each call may be repeated as the control changes; tools hear of the change.

// The value read out after the control's name: "Shortcut Ctrl+O" on a start screen tile, the key
// of a shortcut recorder, "24 px" on a slider (which keeps its range and steps).
void setAccessibleValue(QWidget& control, const QString& value);
// A button that stands for one choice of several: read as checked and selected while chosen.
void setAccessibleChosen(QAbstractButton& button, bool chosen);
// A button that folds a section away or opens it: read as expanded or collapsed.
void setAccessibleExpanded(QAbstractButton& button, bool expanded);

// The description to hand out beside a value in words. Qt's AT-SPI bridge passes a value to screen
// readers only as a number ("56" for "56 pixels", nothing for a key or "Selected"), so the words go
// before the control's own description: "Selected. Click to select, double-click to edit."
QString describedWithValue(const QString& value, const QString& description);
// Tells assistive tools that the value in words changed, as the value and as the description that
// carries it.
void announceSpokenValue(QObject& control, const QVariant& value);
