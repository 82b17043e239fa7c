#include "CommandLine/CLIError.h"
#include "CommandLine/Commands.h"

void runRender(const ParsedArguments&) {
    commandNotAvailable(QStringLiteral("render"));
}
