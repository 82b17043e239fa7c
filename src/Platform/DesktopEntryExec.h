#pragma once

#include <QString>
#include <QStringList>

// The Exec key of a `.desktop` file: a command line with quoting of its own, then the escapes of
// every string value of the file on top. Paths may hold anything a file name
// can, so each argument is quoted wherever a desktop would otherwise split or expand it, and a
// literal "%" is doubled so that it never reads as a field code.

// The value to write after "Exec=" for these words (the program first).
QString desktopEntryExecValue(const QStringList& words);

// The words a desktop runs for this Exec value, with field codes ("%f", "%U"…) left out; nothing
// for a value whose quotes never close.
QStringList desktopEntryExecWords(const QString& value);
