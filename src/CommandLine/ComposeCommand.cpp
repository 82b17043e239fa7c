#include "CommandLine/CLIError.h"
#include "CommandLine/Commands.h"

void runCompose(const ParsedArguments&) {
    commandNotAvailable(QStringLiteral("compose"));
}
