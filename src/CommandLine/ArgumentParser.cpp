/*
 * Sorts command-line words into positionals, options and flags, and checks the names against what
 * a command accepts. The two steps are separate: parseArguments takes an unknown name as an option
 * with a value, and rejectUnknownOptions reports it afterwards. The name tables are built on first
 * use and handed out by reference.
 */
#include "CommandLine/ArgumentParser.h"

#include "CommandLine/CLIError.h"
#include "CommandLine/ConsoleOutput.h"

namespace {

std::set<QString> names(std::initializer_list<const char*> list) {
    std::set<QString> result;
    for (const char* name : list) {
        result.insert(QString::fromLatin1(name));
    }
    return result;
}

} // namespace

// The parser decides by this set alone whether a name takes a value. A new flag left out of it
// would swallow the next word.
const std::set<QString>& valuelessFlags() {
    static const std::set<QString> flags =
        names({"help", "json", "fit", "labels", "shadow", "no-shadow", "quiet", "open", "copy",
               "keep-window-shadow", "version", "ids", "raw"});
    return flags;
}

const std::map<QString, QString>& shortOptionNames() {
    static const std::map<QString, QString> table = {
        {QStringLiteral("o"), QStringLiteral("output")}, {QStringLiteral("f"), QStringLiteral("format")},
        {QStringLiteral("s"), QStringLiteral("scale")},  {QStringLiteral("b"), QStringLiteral("background")},
        {QStringLiteral("h"), QStringLiteral("help")},   {QStringLiteral("l"), QStringLiteral("layout")},
        {QStringLiteral("t"), QStringLiteral("text")},   {QStringLiteral("n"), QStringLiteral("count")},
    };
    return table;
}

const std::set<QString>& composeOptionNames() {
    static const std::set<QString> set =
        names({"output", "format",     "scale",         "quality",    "background", "layout",
               "labels", "frame",      "url",           "size",       "canvas",     "padding",
               "gap",    "radius",     "crop",          "shadow",     "no-shadow",  "fit",
               "text",   "text-style", "text-position", "text-color", "material",   "font-size",
               "save",   "copy",       "open",          "quiet",      "help"});
    return set;
}

const std::set<QString>& captureOptionNames() {
    static const std::set<QString> set = [] {
        // Starts from a copy of the compose names, so an option added there is accepted by capture
        // as well.
        std::set<QString> result = composeOptionNames();
        result.merge(names({"delay", "raw", "keep-window-shadow"}));
        return result;
    }();
    return set;
}

ParsedArguments parseArguments(const QStringList& words) {
    ParsedArguments result;
    for (qsizetype index = 0; index < words.size(); ++index) {
        const QString& word = words.at(index);
        // A lone dash counts as a positional, and so does an empty word.
        if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("-")) {
            result.positionals.append(word);
            continue;
        }
        qsizetype dashes = 0;
        while (dashes < word.size() && word.at(dashes) == QLatin1Char('-')) {
            ++dashes;
        }
        const QString rest = word.mid(dashes);
        // Only the first equals sign splits: "--text=a=b" gives the name text and the value "a=b".
        const qsizetype equals = rest.indexOf(QLatin1Char('='));
        QString name = equals < 0 ? rest : rest.left(equals);
        const bool hasInlineValue = equals >= 0;
        // Short names are looked up after a single dash only. A name not in the table stays as it
        // is, so "-scale 2" reads like "--scale 2", and letters are not split into several flags.
        if (!word.startsWith(QLatin1String("--"))) {
            const auto longName = shortOptionNames().find(name);
            if (longName != shortOptionNames().end()) {
                name = longName->second;
            }
        }
        if (valuelessFlags().contains(name)) {
            result.flags.insert(name);
        } else if (hasInlineValue) {
            // An empty value after the equals sign is kept as an empty string and is not reported
            // as missing.
            result.options[name] = rest.mid(equals + 1);
        } else {
            // A value that starts with a single dash is taken as it is ("-o -", "--padding -5").
            if (index + 1 >= words.size() || words.at(index + 1).startsWith(QLatin1String("--"))) {
                throw CLIError::missingValue(QStringLiteral("--") + name);
            }
            // Steps onto the value, so the loop does not read it again as a word of its own.
            result.options[name] = words.at(++index);
        }
    }
    return result;
}

void rejectUnknownOptions(const ParsedArguments& arguments, const std::set<QString>& allowed) {
    // One set for both kinds, so the name reported is the first across options and flags together,
    // whatever the order typed. A known flag can end up here too: raw is parsed for any command
    // but is not among the compose names.
    std::set<QString> unknown;
    for (const auto& [name, value] : arguments.options) {
        if (!allowed.contains(name)) {
            unknown.insert(name);
        }
    }
    for (const QString& name : arguments.flags) {
        if (!allowed.contains(name)) {
            unknown.insert(name);
        }
    }
    if (!unknown.empty()) {
        throw CLIError::usage(QStringLiteral("Unknown option --") + printableText(*unknown.begin()) +
                              QLatin1Char('.'));
    }
}
