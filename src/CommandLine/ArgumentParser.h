#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <set>

// The words after the command word, sorted into positionals, options with values and flags.
struct ParsedArguments {
    QStringList positionals;            // in command-line order
    std::map<QString, QString> options; // name without dashes -> value; a later one replaces
    std::set<QString> flags;            // value-less names without dashes
};

// Names that never take a value.
const std::set<QString>& valuelessFlags();
// Single letters usable after one dash, and the long names they stand for.
const std::map<QString, QString>& shortOptionNames();
// The names compose and render accept; capture accepts these and three more.
const std::set<QString>& composeOptionNames();
const std::set<QString>& captureOptionNames();

// Throws CLIError::missingValue when an option that takes a value has none.
ParsedArguments parseArguments(const QStringList& words);

// Throws CLIError::usage naming the first (in sorted order) option or flag outside `allowed`.
void rejectUnknownOptions(const ParsedArguments& arguments, const std::set<QString>& allowed);
