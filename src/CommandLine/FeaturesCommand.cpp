#include "CommandLine/CLIError.h"
#include "CommandLine/Commands.h"

void runFeatures(const ParsedArguments&) {
    commandNotAvailable(QStringLiteral("features"));
}
