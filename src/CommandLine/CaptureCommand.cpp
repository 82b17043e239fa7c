#include "CommandLine/CLIError.h"
#include "CommandLine/Commands.h"

void runCapture(const ParsedArguments&) {
    commandNotAvailable(QStringLiteral("capture"));
}
