/*
 * Exercises the command line's outer layer by calling its functions directly: which words name a
 * command, what message and exit status each error carries, how the usage texts are laid out, and
 * which bytes reach standard output. The first three groups only compare return values. The output
 * tests pass their printing code to standardOutputOf, which points the process's standard output
 * at a temporary file while the code runs and then reads the file back, so they see exactly what
 * left the process.
 */
#include "CommandLine/CLIError.h"
#include "CommandLine/CommandLine.h"
#include "CommandLine/ConsoleOutput.h"
#include "CommandLine/UsageText.h"
#include "QStringPrinting.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A word that names a command maps to the command's own name. Any other word gives std::nullopt,
// which the caller must be able to tell apart from an exit status.
TEST(Dispatcher, KnowsTheCommandWordsAndAliasesOnly) {
    for (const char* word : {"capture", "compose", "render", "backgrounds", "features", "version", "help"}) {
        EXPECT_EQ(commandForWord(QString::fromLatin1(word)), QString::fromLatin1(word));
    }
    EXPECT_EQ(commandForWord(QStringLiteral("--help")), QStringLiteral("help"));
    EXPECT_EQ(commandForWord(QStringLiteral("-h")), QStringLiteral("help"));
    EXPECT_EQ(commandForWord(QStringLiteral("--version")), QStringLiteral("version"));
    EXPECT_EQ(commandForWord(QStringLiteral("-v")), QStringLiteral("version"));
    // Near misses show that the match is exact: case counts ("-V" is not "-v"), trailing blanks
    // are not trimmed ("help "), and a long option needs both dashes ("-version").
    for (const char* word :
         {"", "Compose", "--HELP", "-V", "--foo", "shot.png", "-", "--", "help ", "-version"}) {
        EXPECT_EQ(commandForWord(QString::fromLatin1(word)), std::nullopt) << word;
    }
    // Words that start the application leave the process alone.
    EXPECT_EQ(runCommandLine({}), std::nullopt);
    EXPECT_EQ(runCommandLine({QString()}), std::nullopt);
    // Only the first word decides. The valid "version" behind "--foo" does not turn this into a
    // command.
    EXPECT_EQ(runCommandLine({QStringLiteral("--foo"), QStringLiteral("version")}), std::nullopt);
    EXPECT_EQ(runCommandLine({QStringLiteral("shot.png")}), std::nullopt);

    EXPECT_TRUE(commandNeedsDisplay(QStringLiteral("capture")));
    EXPECT_FALSE(commandNeedsDisplay(QStringLiteral("compose")));
    EXPECT_FALSE(commandNeedsDisplay(QStringLiteral("version")));
}

TEST(Dispatcher, EveryErrorHasItsMessageAndStatus) {
    // Mistakes in the arguments end with 2, failures of the work itself with 1, and a cancelled
    // capture with 130, so scripts can tell them apart.
    const struct {
        CLIError error;
        CLIError::Kind kind;
        const char* message;
        int status;
    } cases[] = {
        {CLIError::usage(QStringLiteral("Unknown option --x.")), CLIError::Kind::usage, "Unknown option --x.",
         2},
        {CLIError::plainUsage(QStringLiteral("Use -o.")), CLIError::Kind::plainUsage, "Use -o.", 2},
        {CLIError::missingValue(QStringLiteral("--output")), CLIError::Kind::missingValue,
         "--output needs a value.", 2},
        {CLIError::invalidValue(QStringLiteral("--delay"), QStringLiteral("abc"), QStringLiteral("a number")),
         CLIError::Kind::badValue, "--delay: “abc” is not a number.", 2},
        {CLIError::unreadable(QStringLiteral("/tmp/a b.png")), CLIError::Kind::unreadable,
         "Can’t read /tmp/a b.png.", 1},
        {CLIError::encodeFailed(QStringLiteral("PNG")), CLIError::Kind::encodeFailed,
         "The canvas could not be encoded as PNG.", 1},
        {CLIError::renderFailed(), CLIError::Kind::renderFailed, "The canvas could not be rendered.", 1},
        {CLIError::captureCancelled(), CLIError::Kind::captureCancelled, "Capture cancelled.", 130},
        {CLIError::failure(QStringLiteral("Disk full.")), CLIError::Kind::failure, "Disk full.", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.message);
        EXPECT_EQ(test.error.kind(), test.kind);
        EXPECT_EQ(test.error.message(), QString::fromUtf8(test.message));
        // what() is compared byte by byte with a UTF-8 literal. Messages with curly quotes
        // therefore fail here if what() uses another encoding.
        EXPECT_STREQ(test.error.what(), test.message);
        EXPECT_EQ(test.error.exitStatus(), test.status);
    }
}

TEST(Dispatcher, ComposedUsageTextsKeepTheirShape) {
    const struct {
        const char* command;
        const char* firstLine;
        bool emptyLineBeforeOptions;
    } composed[] = {
        {"compose", "vistrola compose <image…> [options]", false},
        {"capture", "vistrola capture <area|window|screen> [options]", false},
        {"render", "vistrola render <file.vistrola> [options]", true},
    };
    for (const auto& test : composed) {
        SCOPED_TRACE(test.command);
        const QString text = usageText(QString::fromLatin1(test.command));
        const QStringList lines = text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QString::fromUtf8(test.firstLine));
        EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
        // The lines are checked by their distance from fixed landmarks. indexOf gives -1 for a
        // missing line, so the assertions on `examples` and `output` must come before at(examples
        // - 2) and at(output - 1), which would otherwise be out of range.
        const qsizetype examples = lines.indexOf(QStringLiteral("EXAMPLES"));
        ASSERT_GT(examples, 1);
        EXPECT_EQ(lines.at(examples - 1), QString());
        EXPECT_EQ(lines.at(examples - 2),
                  QStringLiteral("      --quiet               Say nothing on success"));
        const qsizetype output = lines.indexOf(
            QStringLiteral("  -o, --output <path>       Where the picture goes; `-` writes to stdout"));
        ASSERT_GT(output, 0);
        EXPECT_EQ(examples - output, 24); // the 23 shared option lines and the empty line
        EXPECT_EQ(lines.at(output - 1).isEmpty(), test.emptyLineBeforeOptions);
    }
    EXPECT_TRUE(usageText(QStringLiteral("backgrounds"))
                    .startsWith(QStringLiteral("vistrola backgrounds [options]\n")));
    EXPECT_TRUE(
        usageText(QStringLiteral("features")).startsWith(QStringLiteral("vistrola features [--json]\n")));
    EXPECT_EQ(usageText(QStringLiteral("version")), usageText(QStringLiteral("help")));
    EXPECT_TRUE(
        usageText(QStringLiteral("help")).startsWith(QStringLiteral("vistrola — capture and compose")));
}

// What a piece of code writes to standard output, caught in a file.
QByteArray standardOutputOf(const std::function<void()>& write) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    // Keeps a second descriptor for the real standard output, because the dup2 that follows closes
    // the first one.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    // The code under test may throw, as the refusal test below expects. Standard output is put
    // back before the exception travels on; otherwise the rest of the test run would print into
    // the temporary file.
    try {
        write();
    } catch (...) {
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        throw;
    }
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its offset with the file, so after writing it stands at the
    // end. Without the seek, readAll would find nothing.
    file.seek(0);
    return file.readAll();
}

TEST(ConsoleOutput, WritesLinesAndSortedJSONEndingInOneLineFeed) {
    // The expected literal is split before the "1" because a hex escape takes every hex digit that
    // follows: "\x97" and "1" written together would be read as one escape.
    EXPECT_EQ(standardOutputOf([] { printLine(QStringLiteral("Wrote ~/a — 2×1")); }),
              QByteArray("Wrote ~/a \xE2\x80\x94 2\xC3\x97"
                         "1\n"));
    EXPECT_EQ(standardOutputOf([] { printLine(QString()); }), QByteArray("\n"));

    // The keys are listed out of alphabetical order at each depth, so the position checks below
    // show sorting in the outer object, in a nested object and in an object inside an array.
    const QJsonObject manifest{
        {QStringLiteral("zeta"), 1},
        {QStringLiteral("app"), QJsonObject{{QStringLiteral("url"), QStringLiteral("https://example.com/a")},
                                            {QStringLiteral("name"), QStringLiteral("Vistrola")}}},
        {QStringLiteral("list"),
         QJsonArray{QJsonObject{{QStringLiteral("b"), true}, {QStringLiteral("a"), 2.5}}}},
    };
    const QByteArray json = standardOutputOf([&] { printJSON(manifest); });
    EXPECT_TRUE(json.endsWith("}\n"));
    EXPECT_FALSE(json.endsWith("\n\n"));
    EXPECT_TRUE(json.contains("\"https://example.com/a\""));
    // Searching for the key with its quotes keeps "a" from matching the start of "app".
    const auto at = [&](const char* key) { return json.indexOf(QByteArray("\"") + key + "\""); };
    EXPECT_LT(at("app"), at("list"));
    EXPECT_LT(at("list"), at("zeta"));
    EXPECT_LT(at("name"), at("url"));
    EXPECT_LT(at("a"), at("b"));
    // An indented array puts each bracket and each number on its own line: "[", "1,", "2" and "]"
    // make four line feeds.
    EXPECT_EQ(standardOutputOf([] { printJSON(QJsonArray{1, 2}); }).count('\n'), 4);
}

// JSON has no form for NaN or infinity, and Qt would write null in their place. A bare text or
// number is refused as well. The infinity sits in an object inside an array, so the check has to
// look below the top level.
TEST(ConsoleOutput, RefusesJSONItCannotWriteFaithfully) {
    const QJsonValue refused[] = {
        QJsonObject{{QStringLiteral("scale"), std::nan("")}},
        QJsonArray{QJsonObject{{QStringLiteral("size"), INFINITY}}},
        QJsonValue(QStringLiteral("text")),
        QJsonValue(3),
    };
    for (const QJsonValue& value : refused) {
        QByteArray written;
        try {
            written = standardOutputOf([&] { printJSON(value); });
            // Reached only when printJSON returns without throwing.
            ADD_FAILURE() << "written: " << written.toStdString();
        } catch (const CLIError& error) {
            EXPECT_EQ(error.exitStatus(), 1);
        }
    }
}

} // namespace
