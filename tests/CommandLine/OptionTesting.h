#pragma once

#include "CommandLine/ArgumentParser.h"
#include "CommandLine/CLIError.h"

#include <QString>
#include <QStringList>
#include <functional>

// The words after a command word, as the dispatcher hands them to a command.
inline ParsedArguments parsed(const QStringList& words) {
    return parseArguments(words);
}

// The message of the CLIError that `action` throws, or an empty text when it throws none.
inline QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CLIError& error) {
        return error.message();
    }
    return QString();
}
