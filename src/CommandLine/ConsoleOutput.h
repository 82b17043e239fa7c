#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// The only writers to standard output and standard error in command-line mode. Each call writes
// straight to the file descriptor, nothing is buffered between calls, and a failed write throws
// CLIError (status 1) instead of ending the process.
void printLine(const QString& text);
void printErrorLine(const QString& text);
// Pretty-printed with keys in ascending order, then one line feed. Only an object or an array can
// be written, and every number in it must be finite.
void printJSON(const QJsonValue& value);
// Raw bytes to standard output, as they are (a picture written to "-").
void writeStandardOutput(const QByteArray& bytes);
// Whether standard output is a terminal, where picture bytes have no business.
bool standardOutputIsTerminal();

// Outside text (a file name) made safe to print: control and direction characters, which could
// move the cursor or disguise the line, are written as \xNN or \u{NNNN}.
QString printableText(const QString& text);
