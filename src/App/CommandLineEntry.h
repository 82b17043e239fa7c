#pragma once

#include <QStringList>
#include <optional>

// The process arguments without the program path, decoded as the system encodes them.
QStringList argumentWords(int argc, char** argv);

// When the words name a command, runs it in a QGuiApplication of its own and returns the exit
// status; nothing otherwise. Must be called before any other Qt application object exists.
std::optional<int> runCommandLineIfRequested(const char* programPath, const QStringList& words);
