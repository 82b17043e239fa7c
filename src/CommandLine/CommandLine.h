#pragma once

#include "CommandLine/ArgumentParser.h"

#include <QString>
#include <QStringList>
#include <optional>

// The command a first argument names: a command word, or what an alias ("--help", "-h",
// "--version", "-v") stands for. Nothing for any other word: the desktop application starts.
std::optional<QString> commandForWord(const QString& firstWord);

// Whether the command works with the real display; every other command runs offscreen.
bool commandNeedsDisplay(const QString& command);

// Whether a finished run of the command leaves nothing to do but tear the process down: its files
// written and renamed, its messages written straight to the descriptors, no settings, temporary
// files or helper processes of its own still open.
bool commandEndsWhenDone(const QString& command);

// Runs the command named by the first of `words` (the process arguments without the program
// path) and returns its exit status: 0, 1, 2 or 130. Nothing when the words name no command.
std::optional<int> runCommandLine(const QStringList& words);

// Checks the option names the command accepts, then runs it; throws the command's error.
void dispatchCommand(const QString& command, const ParsedArguments& arguments);
