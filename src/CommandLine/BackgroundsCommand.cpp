#include "CommandLine/CLIError.h"
#include "CommandLine/Commands.h"

void runBackgrounds(const ParsedArguments&) {
    commandNotAvailable(QStringLiteral("backgrounds"));
}
