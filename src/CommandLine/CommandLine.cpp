#include "CommandLine/CommandLine.h"

#include "CommandLine/CLIError.h"
#include "CommandLine/Commands.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/UsageText.h"

#include <csignal>
#include <exception>

namespace {

struct Command {
    const char* word;
    // Names the command accepts; nullptr: it checks none and ignores what it does not read.
    const std::set<QString>& (*optionNames)();
    bool needsDisplay;
    bool endsWhenDone;
    void (*run)(const ParsedArguments&);
};

// Each command plugs in here through its run function.
const Command commands[] = {
    {"capture", captureOptionNames, true, false, runCapture},
    {"compose", composeOptionNames, false, true, runCompose},
    {"render", composeOptionNames, false, true, runRender},
    {"backgrounds", nullptr, false, true, runBackgrounds},
    {"features", nullptr, false, true, runFeatures},
    {"version", nullptr, false, true, runVersion},
    {"help", nullptr, false, true, runHelp},
};

const Command* findCommand(const QString& word) {
    for (const Command& command : commands) {
        if (word == QLatin1String(command.word)) {
            return &command;
        }
    }
    return nullptr;
}

// Reporting an error must not throw in turn: when standard error is gone, only the status is left.
void reportError(const QString& message) {
    try {
        printErrorLine(QStringLiteral("vistrola: ") + message);
    } catch (const CLIError&) {
    }
}

int report(const QString& command, const CLIError& error) {
    reportError(error.message());
    if (error.kind() == CLIError::Kind::usage) {
        try {
            printErrorLine(QString());
            printErrorLine(usageText(command));
        } catch (const CLIError&) {
        }
    }
    return error.exitStatus();
}

} // namespace

std::optional<QString> commandForWord(const QString& firstWord) {
    if (findCommand(firstWord)) {
        return firstWord;
    }
    if (firstWord == QLatin1String("--help") || firstWord == QLatin1String("-h")) {
        return QStringLiteral("help");
    }
    if (firstWord == QLatin1String("--version") || firstWord == QLatin1String("-v")) {
        return QStringLiteral("version");
    }
    return std::nullopt;
}

bool commandNeedsDisplay(const QString& command) {
    const Command* found = findCommand(command);
    return found && found->needsDisplay;
}

bool commandEndsWhenDone(const QString& command) {
    const Command* found = findCommand(command);
    return found && found->endsWhenDone;
}

void dispatchCommand(const QString& command, const ParsedArguments& arguments) {
    const Command* found = findCommand(command);
    if (!found) {
        found = findCommand(QStringLiteral("help"));
    }
    if (found->optionNames) {
        rejectUnknownOptions(arguments, found->optionNames());
    }
    found->run(arguments);
}

std::optional<int> runCommandLine(const QStringList& words) {
    if (words.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QString> command = commandForWord(words.first());
    if (!command) {
        return std::nullopt;
    }
    // A reader that goes away ("vistrola features --json | head -1") is a failed write, not a
    // signal that kills the process.
    std::signal(SIGPIPE, SIG_IGN);
    // After an alias nothing is read: "-v extra words" prints the version.
    const QStringList rest = findCommand(words.first()) ? words.mid(1) : QStringList();
    try {
        const ParsedArguments arguments = parseArguments(rest);
        if (arguments.flags.contains(QStringLiteral("help"))) {
            printLine(usageText(*command));
            return 0;
        }
        dispatchCommand(*command, arguments);
        return 0;
    } catch (const CLIError& error) {
        return report(*command, error);
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
        return 1;
    } catch (...) {
        reportError(QStringLiteral("The command failed."));
        return 1;
    }
}
