#pragma once

#include <functional>

class QAbstractButton;
class QLabel;
class QObject;
class QString;
class QVariant;
class QWidget;

// What assistive tools read of a control beyond its name and description, for which Qt's widgets
// have no setters. Each call may be repeated as the control changes; tools hear of the change.

// The value read out after the control's name: "Shortcut Ctrl+O" on a start screen tile, the key
// of a shortcut recorder, "24 pixels" on a slider (which keeps its range and steps; see
// SpokenQuantity.h for the words).
void setAccessibleValue(QWidget& control, const QString& value);
// A button that stands for one choice of several: read as checked and selected while chosen.
void setAccessibleChosen(QAbstractButton& button, bool chosen);
// A button that folds a section away or opens it: read as expanded or collapsed.
void setAccessibleExpanded(QAbstractButton& button, bool expanded);
// A control that acts as a button without being one (a shortcut recorder's key face): read as a
// button whose press action runs `press`, as a click does, while the control is enabled.
void setAccessiblePress(QWidget& control, std::function<void()> press);
// A label beside a control that shows the control's value the short way ("14px", "0°") and reads
// it in words ("14 pixels", "0 degrees"); tools hear of a change only when the words change.
void setValueLabel(QLabel& label, const QString& shown, const QString& spoken);
// Set the name or the description assistive tools read, telling them only when it is a new one:
// a control given the text it has stays quiet, however often its owner refreshes it (the toolkit's
// own setters announce every call).
void setAccessibleNameQuietly(QWidget& control, const QString& name);
void setAccessibleDescriptionQuietly(QWidget& control, const QString& description);

// The description to hand out beside a value in words. Qt's AT-SPI bridge passes a value to screen
// readers only as a number ("56" for "56 pixels", nothing for a key or "Selected"), so the words go
// before the control's own description: "Selected. Click to select, double-click to edit."
QString describedWithValue(const QString& value, const QString& description);
// Tells assistive tools that the value in words changed, as the value and as the description that
// carries it.
void announceSpokenValue(QObject& control, const QVariant& value);
