/*
 * Turns the build's version macro into text and prints it.
 */
#include "CommandLine/VersionCommand.h"

#include "CommandLine/Commands.h"
#include "CommandLine/ConsoleOutput.h"
#include "Version.h"

QString cliVersionString() {
    // QStringLiteral needs VISTROLA_VERSION to be a string literal.
    const QString version = QStringLiteral(VISTROLA_VERSION);
    return version.isEmpty() ? QStringLiteral("dev") : version;
}

void runVersion(const ParsedArguments&) {
    printLine(cliVersionString());
}
