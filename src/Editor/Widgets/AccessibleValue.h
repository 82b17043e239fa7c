#pragma once

class QAbstractButton;
class QString;

// The value that assistive tools read out after a button's name (Qt's widgets have no setter for
// it): for example "Shortcut Ctrl+O" on a start screen tile.
void setAccessibleValue(QAbstractButton& button, const QString& value);
