/*
 * Prints the general usage text: "help" has none of its own.
 */
#include "CommandLine/Commands.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/UsageText.h"

void runHelp(const ParsedArguments&) {
    printLine(usageText(QStringLiteral("help")));
}
