/*
 * Checks how command-line words become parsed arguments, and how named options are then read as
 * text, numbers, sizes or flags. The tests are table-driven: a row holds input and either the
 * expected result or the exact message of the CLIError it should raise. The words go through
 * parseArguments first. Its result then feeds rejectUnknownOptions, which compares the names with
 * a command's set, or the typed readers, which look up one name. Parsing itself accepts unknown
 * names, so the two kinds of failure are tested apart.
 */
#include "CommandLine/ArgumentParser.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/OptionReaders.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using Options = std::map<QString, QString>;
using Flags = std::set<QString>;

// One row of the parsing table. A row with an error leaves the three expected collections empty,
// and they go unread because parseArguments throws before the comparisons are reached.
struct ParseCase {
    const char* rule;
    QStringList words;
    QStringList positionals;
    // Keyed by long name without dashes, so -o x and --output x both end up under "output".
    Options options;
    Flags flags;
    QString error; // when set, the parse fails with this message
};

// Spells out the UTF-8 decoding for texts with curly quotes or a multiplication sign.
QString q(const char* text) {
    return QString::fromUtf8(text);
}

// The deciding point in most rows is whether a name is one of the value-less flags. In --raw -o
// s.png, raw is such a flag and leaves the next word alone, so -o is read as an option of its own
// and takes s.png. Any other name needs a value, either inline after the first equals sign or as
// the next word. A next word starting with two dashes is refused as a value, while one dash is
// allowed, which lets -5 and a lone - through.
TEST(ArgumentParser, SortsWordsIntoPositionalsOptionsAndFlags) {
    const ParseCase cases[] = {
        {"positionals keep their order", {"b.png", "a.png"}, {"b.png", "a.png"}, {}, {}, {}},
        {"a dash alone is a positional", {"-", "x"}, {"-", "x"}, {}, {}, {}},
        {"an empty word is a positional", {""}, {""}, {}, {}, {}},
        {"value as the next word",
         {"--output", "out.png", "a.png"},
         {"a.png"},
         {{"output", "out.png"}},
         {},
         {}},
        {"inline value", {"--text=a=b"}, {}, {{"text", "a=b"}}, {}, {}},
        {"empty inline value", {"--text="}, {}, {{"text", ""}}, {}, {}},
        {"short name with inline value", {"-o=out.png"}, {}, {{"output", "out.png"}}, {}, {}},
        {"short names after one dash",
         {"-o", "x", "-f", "jpg", "-s", "2", "-b", "none", "-l", "row", "-t", "hi", "-n", "3"},
         {},
         {{"output", "x"},
          {"format", "jpg"},
          {"scale", "2"},
          {"background", "none"},
          {"layout", "row"},
          {"text", "hi"},
          {"count", "3"}},
         {},
         {}},
        {"-h is the help flag", {"-h"}, {}, {}, {"help"}, {}},
        {"a double-dash name is never looked up", {"--o", "x"}, {}, {{"o", "x"}}, {}, {}},
        {"a long name after one dash stays as it is",
         {"-output", "x.png"},
         {},
         {{"output", "x.png"}},
         {},
         {}},
        {"an unknown single letter stays as it is", {"-z", "1"}, {}, {{"z", "1"}}, {}, {}},
        {"all leading dashes are removed", {"---gap", "4"}, {}, {{"gap", "4"}}, {}, {}},
        {"dashes alone are an option with an empty name", {"--", "x"}, {}, {{"", "x"}}, {}, {}},
        {"a flag drops its inline value", {"--json=no", "--quiet=yes"}, {}, {}, {"json", "quiet"}, {}},
        {"a flag never takes the next word",
         {"--raw", "-o", "s.png"},
         {},
         {{"output", "s.png"}},
         {"raw"},
         {}},
        {"every value-less flag",
         {"--help", "--json", "--fit", "--labels", "--shadow", "--no-shadow", "--quiet", "--open", "--copy",
          "--keep-window-shadow", "--version", "--ids", "--raw"},
         {},
         {},
         {"help", "json", "fit", "labels", "shadow", "no-shadow", "quiet", "open", "copy",
          "keep-window-shadow", "version", "ids", "raw"},
         {}},
        {"a later option replaces an earlier one",
         {"--gap", "1", "--gap", "2", "-o", "a", "--output", "b"},
         {},
         {{"gap", "2"}, {"output", "b"}},
         {},
         {}},
        {"repeated flags collapse", {"--fit", "--fit", "-h", "--help"}, {}, {}, {"fit", "help"}, {}},
        {"a value may start with one dash",
         {"-o", "-", "--padding", "-5", "--text", "-x"},
         {},
         {{"output", "-"}, {"padding", "-5"}, {"text", "-x"}},
         {},
         {}},
        {"missing value at the end", {"--output"}, {}, {}, {}, "--output needs a value."},
        {"missing value names the long name of a letter",
         {"a.png", "-o"},
         {},
         {},
         {},
         "--output needs a value."},
        {"a next word with two dashes is no value",
         {"--text", "--quiet"},
         {},
         {},
         {},
         "--text needs a value."},
        {"a parse error beats help", {"--help", "--output"}, {}, {}, {}, "--output needs a value."},
        {"an unknown option still needs a value", {"--foo"}, {}, {}, {}, "--foo needs a value."},
        {"an empty name needs a value too", {"--"}, {}, {}, {}, "-- needs a value."},
        {"a name is shown escaped", {"--\x1b]0;x\x07"}, {}, {}, {}, "--\\x1B]0;x\\x07 needs a value."},
    };
    // The trace names the rule in a failure message, since all rows share the same assertion
    // lines.
    for (const ParseCase& test : cases) {
        SCOPED_TRACE(test.rule);
        try {
            const ParsedArguments parsed = parseArguments(test.words);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_TRUE(test.error.isEmpty()) << "parsed, but should fail with " << test.error.toStdString();
            EXPECT_EQ(parsed.positionals, test.positionals);
            EXPECT_EQ(parsed.options, test.options);
            EXPECT_EQ(parsed.flags, test.flags);
        } catch (const CLIError& error) {
            // Also catches a row that should parse but throws: its error is empty, so the
            // comparison fails and prints the unexpected message.
            EXPECT_EQ(error.message(), test.error);
            // A missing value is the one way parsing fails in this table, so the kind is fixed
            // here and not stored per row.
            EXPECT_EQ(error.kind(), CLIError::Kind::missingValue);
            EXPECT_EQ(error.exitStatus(), 2);
        }
    }
}

// The name reported depends on sorting and not on typing order: --zeta 1 --alpha 2 complains about
// alpha. Names are checked in their long form, so -n 3 is reported as --count. Control characters
// in a name are shown escaped, as in parse errors.
TEST(ArgumentParser, RejectsTheFirstUnknownNameInSortedOrder) {
    const struct {
        QStringList words;
        QString error;
    } cases[] = {
        {{"a.png", "--output", "x", "--fit", "-h"}, {}},
        {{"a.png", "--json"}, "Unknown option --json."},
        {{"--zeta", "1", "--alpha", "2"}, "Unknown option --alpha."},
        {{"--zeta", "z", "--ids", "--alpha=1"}, "Unknown option --alpha."},
        {{"--", "x"}, "Unknown option --."},
        {{"--\x1b[31m=1"}, "Unknown option --\\x1B[31m."},
        {{"--delay", "2"}, "Unknown option --delay."},
        {{"-n", "3"}, "Unknown option --count."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.words.join(' ').toStdString());
        try {
            // Both steps run inside the try, but the rows here all parse, so an expected error
            // comes from the name check and has the usage kind.
            rejectUnknownOptions(parseArguments(test.words), composeOptionNames());
            EXPECT_TRUE(test.error.isEmpty());
        } catch (const CLIError& error) {
            EXPECT_EQ(error.message(), test.error);
            EXPECT_EQ(error.kind(), CLIError::Kind::usage);
            EXPECT_EQ(error.exitStatus(), 2);
        }
    }
    // The sizes pin the two name sets. Adding or removing an option in either one means updating
    // the number here too.
    EXPECT_EQ(composeOptionNames().size(), 29u);
    EXPECT_EQ(captureOptionNames().size(), 32u);
    // The same --delay that the compose set refuses above is accepted with the capture set.
    EXPECT_NO_THROW(rejectUnknownOptions(parseArguments({"--delay", "2", "--raw", "--keep-window-shadow"}),
                                         captureOptionNames()));
}

// One reader over one value: what it gives, or the message it fails with.
struct ReadCase {
    const char* reader;
    QString value;
    // Empty for a refused value. It is a double even for the int reader, so one field serves all
    // three readers.
    std::optional<double> number; // the number, or the width for a size
    double height;
    QString error;
};

// The height matters only to the size reader, so rows for the other two leave it at 0.
ReadCase accepts(const char* reader, const QString& value, double number, double height = 0) {
    return {reader, value, number, height, {}};
}

// With no expected number, a value that is wrongly accepted fails the number comparison as well as
// the check for an error message.
ReadCase refuses(const char* reader, const QString& value, const QString& error) {
    return {reader, value, std::nullopt, 0, error};
}

// Stores the value directly under the name "value", bypassing parseArguments, so texts such as -5
// or an empty string reach the reader untouched. That name is also why the expected messages start
// with --value.
void checkRead(const ReadCase& test) {
    SCOPED_TRACE(std::string(test.reader) + " " + test.value.toStdString());
    ParsedArguments arguments;
    arguments.options[QStringLiteral("value")] = test.value;
    const QString name = QStringLiteral("value");
    try {
        const std::string reader = test.reader;
        if (reader == "double") {
            // Compares two optionals, so a missing result does not pass for a number.
            EXPECT_EQ(doubleOption(name, arguments), test.number);
        } else if (reader == "int") {
            const std::optional<std::int64_t> value = intOption(name, arguments);
            // A failed ASSERT returns from this function only, so the value is not dereferenced
            // and the caller still goes on to the next row.
            ASSERT_TRUE(value.has_value());
            // Compared as doubles because the row stores a double. For 2.9 the reader gives 2, and
            // the row expects 2.
            EXPECT_EQ(static_cast<double>(*value), test.number);
        } else {
            // Any reader name other than "double" or "int" lands here.
            const std::optional<QSizeF> size = sizeOption(name, arguments);
            ASSERT_TRUE(size.has_value());
            EXPECT_EQ(size->width(), test.number);
            EXPECT_EQ(size->height(), test.height);
        }
        EXPECT_TRUE(test.error.isEmpty()) << "read, but should fail with " << test.error.toStdString();
    } catch (const CLIError& error) {
        EXPECT_EQ(error.message(), test.error);
        EXPECT_EQ(error.kind(), CLIError::Kind::badValue);
        EXPECT_EQ(error.exitStatus(), 2);
    }
}

// The edges matter most. 1e-400 underflows and is accepted as 0, but 1e400 overflows and is
// refused. The int reader drops the fraction toward zero, so -2.9 gives -2, and it accepts
// -9223372036854775808, the lowest 64-bit value, while 9223372036854775808 is one past the highest
// and fails. A size splits at x, X, × or a comma and ignores empty pieces, so x1600xx900x still
// gives 1600 by 900. It needs exactly two positive finite numbers, and a space beside one spoils
// it.
TEST(OptionReaders, AcceptWholeFiniteNumbersOnly) {
    // The %1 is filled per row with the value as it should be displayed, so the row with an escape
    // character passes the escaped spelling.
    const QString notANumber = q("--value: “%1” is not a number.");
    const QString notASize = q("--value: “%1” is not one of WIDTHxHEIGHT, e.g. 1600x900.");
    const ReadCase cases[] = {
        accepts("double", "2.5", 2.5),
        accepts("double", "-5", -5),
        accepts("double", "+0.25", 0.25),
        accepts("double", "1e3", 1000),
        accepts("double", ".5", 0.5),
        refuses("double", "0x10", notANumber.arg("0x10")),
        refuses("double", "0x1p3", notANumber.arg("0x1p3")),
        refuses("double", "1\x1b[2J", notANumber.arg("1\\x1B[2J")),
        accepts("double", "1e-400", 0),
        refuses("double", "abc", notANumber.arg("abc")),
        refuses("double", "", notANumber.arg("")),
        refuses("double", " 2", notANumber.arg(" 2")),
        refuses("double", "2 ", notANumber.arg("2 ")),
        refuses("double", "2,5", notANumber.arg("2,5")),
        refuses("double", "2px", notANumber.arg("2px")),
        refuses("double", "nan", notANumber.arg("nan")),
        refuses("double", "-inf", notANumber.arg("-inf")),
        refuses("double", "infinity", notANumber.arg("infinity")),
        refuses("double", "1e400", notANumber.arg("1e400")),
        accepts("int", "2.9", 2),
        accepts("int", "-0.5", 0),
        accepts("int", "-2.9", -2),
        accepts("int", "9.2e18", 9.2e18),
        accepts("int", "-9223372036854775808", -9223372036854775808.0),
        refuses("int", "9223372036854775808", notANumber.arg("9223372036854775808")),
        refuses("int", "1e30", notANumber.arg("1e30")),
        refuses("int", "inf", notANumber.arg("inf")),
        refuses("int", "NaN", notANumber.arg("NaN")),
        refuses("int", "three", notANumber.arg("three")),
        accepts("size", "1600x900", 1600, 900),
        accepts("size", "1600X900", 1600, 900),
        accepts("size", q("1600×900"), 1600, 900),
        accepts("size", "1600,900", 1600, 900),
        accepts("size", "x1600xx900x", 1600, 900),
        accepts("size", "0.5x2.5", 0.5, 2.5),
        refuses("size", "1600x0", notASize.arg("1600x0")),
        refuses("size", "1600x-900", notASize.arg("1600x-900")),
        refuses("size", "1600", notASize.arg("1600")),
        refuses("size", "1x2x3", notASize.arg("1x2x3")),
        refuses("size", "1600, 900", notASize.arg("1600, 900")),
        refuses("size", "INFx900", notASize.arg("INFx900")),
        refuses("size", "1600xnan", notASize.arg("1600xnan")),
        refuses("size", "1e400x900", notASize.arg("1e400x900")),
    };
    for (const ReadCase& test : cases) {
        checkRead(test);
    }
}

// Absence is reported as nullopt and not as an error, which lets a caller tell "not given" from
// any given value.
TEST(OptionReaders, GiveNothingWhenAbsentAndReadFlagsInThreeStates) {
    const ParsedArguments empty;
    const QString name = QStringLiteral("gap");
    EXPECT_EQ(stringOption(name, empty), std::nullopt);
    EXPECT_EQ(doubleOption(name, empty), std::nullopt);
    EXPECT_EQ(intOption(name, empty), std::nullopt);
    EXPECT_EQ(sizeOption(name, empty), std::nullopt);
    // An empty inline value counts as given. The optional holds an empty string, which differs
    // from nullopt.
    EXPECT_EQ(stringOption(QStringLiteral("text"), parseArguments({"--text="})), QString());

    // The name without a prefix means true, the no- form means false, and neither means nullopt.
    // With both present the positive form wins in either order, as flags are kept in a set that
    // does not remember order.
    const QString shadow = QStringLiteral("shadow");
    EXPECT_EQ(triStateFlag(shadow, parseArguments({})), std::nullopt);
    EXPECT_EQ(triStateFlag(shadow, parseArguments({"--shadow"})), true);
    EXPECT_EQ(triStateFlag(shadow, parseArguments({"--no-shadow"})), false);
    EXPECT_EQ(triStateFlag(shadow, parseArguments({"--no-shadow", "--shadow"})), true);
    EXPECT_EQ(triStateFlag(shadow, parseArguments({"--shadow", "--no-shadow"})), true);
}

} // namespace
