/*
 * Prints what the build can do: one JSON object when the json flag is given, otherwise plain
 * lines.
 */
#include "CommandLine/Commands.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/FeatureManifest.h"

void runFeatures(const ParsedArguments& arguments) {
    if (arguments.flags.contains(QStringLiteral("json"))) {
        printJSON(featuresManifest());
        return;
    }
    for (const QString& line : featuresText()) {
        printLine(line);
    }
}
