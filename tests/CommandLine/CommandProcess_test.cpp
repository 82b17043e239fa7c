/*
 * Runs the vistrola command through runVistrola and checks its exit status, standard output and
 * standard error as a user or script would see them. A table covers version, help, bad options and
 * missing files, and the later tests change the surroundings: the environment, or a hook that
 * breaks standard output before the command writes. Expected texts are built by the small helpers
 * above the tests, so each table row holds only what differs. Status 0 stands for success, 2 for
 * words the command cannot accept, and 1 for a command that was understood but failed.
 */
#include "CommandLine/UsageText.h"
#include "QStringPrinting.h"
#include "Version.h"
#include "VistrolaProcess.h"

#include <QDir>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The newline is added here because the command's output ends its usage with one that usageText
// does not supply. Using usageText on the expected side means these rows check which usage is
// printed, not its wording.
QString usageLine(const char* command) {
    return usageText(QString::fromLatin1(command)) + QLatin1Char('\n');
}

// Spelled out in full instead of calling usageText, so that a change to the wording makes the test
// fail. The literal already ends in a newline, so nothing is appended, and it holds non-ASCII
// characters, so it has to be read as UTF-8.
const char* const generalUsage = R"(vistrola — capture and compose screenshots from the command line.

USAGE
  vistrola <command> [options]

COMMANDS
  capture <area|window|screen>   Take a shot and mount it on a canvas
  compose <image…>               Build a canvas from images already on disk
  render <file.vistrola>         Re-render a saved canvas
  backgrounds                    List the background library
  features                       What this build can do (--json for a manifest)
  version                        Print the version

EXAMPLES
  vistrola capture area -o shot.png
  vistrola compose before.png after.png --layout before-after --labels -o compare.png
  vistrola compose app.png --frame browser --url example.com --background random -o hero.png
  vistrola compose app.png --text "New in 2.0" --material glass -o announce.png

Run `vistrola <command> --help` for the options a command takes.
)";

// Only compose has its own help pinned word for word like this; the other commands' help is
// compared with usageText. An option added to the program's help has to be added here too, with
// the same spacing.
const char* const composeUsage = R"(vistrola compose <image…> [options]

Puts one or more screenshots on a canvas and writes the picture. More than
one image is laid out automatically unless --layout says how.

  --layout <kind>           grid, row, column, before-after
  --labels                  Label the halves of a before/after
  --frame <kind>            none, macos, browser, iphone, macbook
  --url <address>           What the browser frame's address bar says
  -o, --output <path>       Where the picture goes; `-` writes to stdout
  -f, --format <fmt>        png, jpg, webp, pdf (a filename's extension wins)
      --quality <0–1>       For jpg and webp (default 0.9)
  -s, --scale <1–4>         Export scale (default 2)
  -b, --background <what>   A ColorFlow preset id, none, or random
      --canvas <name>       Landscape, Wide, Square, Portrait, Story, Twitter
      --size <WxH>          An exact canvas size, e.g. 1600x900
      --padding <points>    Room around everything (0–200)
      --gap <points>        Room between screenshots laid out together (0–160)
      --crop <x,y,w,h>      Keep part of each picture, as fractions of it
      --radius <points>     Corner radius on the screenshots
      --shadow/--no-shadow  Drop shadow under the screenshots
      --fit                 Trim the canvas to its content when done
      --text <words>        Drop a note on the canvas
      --material <glass|solid>  Draw the note as liquid glass
      --text-style <style>  sticker, rounded, handwriting, monospace
      --text-position <where>  top, center, bottom
      --text-color <#hex>   The note's colour
      --font-size <points>  The note's size
      --save <file.vistrola>  Also write the editable document
      --copy                Put the result on the clipboard too
      --open                Open the result when it is written
      --quiet               Say nothing on success

EXAMPLES
  vistrola compose shot.png -o out.png
  vistrola compose a.png b.png c.png --layout row --gap 40 -o row.png
  vistrola compose old.png new.png --layout before-after --labels -o diff.png
)";

// Both streams are compared whole, so a row with {} for one of them demands that nothing at all
// was written there. A null QString equals an empty one, so {} is enough.
struct ProcessCase {
    QStringList arguments;
    int status;
    QString out;
    QString err;
};

// The message carries the absolute path, so the test and the command must share a working
// directory, and the file must not exist in it. Run in /tmp/t, "no-such.png" gives "vistrola:
// Can’t read /tmp/t/no-such.png." Both values go into a single arg call, so a "%2" inside the
// directory name is not replaced by mistake.
QString unreadable(const char* file) {
    return QStringLiteral("vistrola: Can’t read %1/%2.\n").arg(QDir::currentPath(), QLatin1String(file));
}

// Joins the message and the command's usage with an empty line between them: one newline ends the
// message and the second makes the gap.
QString usageError(const char* message, const char* command) {
    return QStringLiteral("vistrola: ") + QString::fromUtf8(message) + QStringLiteral("\n\n") +
           usageLine(command);
}

TEST(CommandProcess, WritesTheExpectedStreamsAndStatus) {
    // VISTROLA_VERSION must be a string literal, because it is joined to "\n" at compile time.
    const QString version = QStringLiteral(VISTROLA_VERSION "\n");
    const QString general = QString::fromUtf8(generalUsage);
    const QString compose = QString::fromUtf8(composeUsage);
    // The rows also fix the order of the checks. "backgrounds --foo" complains of a missing value
    // and not of an unknown option, because parsing fails before names are looked at. "--text
    // --quiet" fails the same way, since a word starting with two dashes is not taken as a value.
    const ProcessCase cases[] = {
        // Version and help, with their aliases; after an alias nothing else is read.
        {{"--version"}, 0, version, {}},
        {{"version"}, 0, version, {}},
        {{"-v", "extra", "--words"}, 0, version, {}},
        {{"version", "--anything", "1"}, 0, version, {}},
        {{"help"}, 0, general, {}},
        {{"--help", "compose"}, 0, general, {}},
        {{"-h"}, 0, general, {}},
        {{"help", "compose"}, 0, general, {}},
        {{"version", "--help"}, 0, general, {}},
        // A command's own help: no option check, the command does not run.
        {{"compose", "--help"}, 0, compose, {}},
        {{"compose", "-h", "--json", "missing.png"}, 0, compose, {}},
        {{"capture", "--help"}, 0, usageLine("capture"), {}},
        {{"render", "-h"}, 0, usageLine("render"), {}},
        {{"backgrounds", "--help"}, 0, usageLine("backgrounds"), {}},
        {{"features", "--help"}, 0, usageLine("features"), {}},
        // Parse errors: one line, no usage, and they win over --help.
        {{"compose", "--output"}, 2, {}, "vistrola: --output needs a value.\n"},
        {{"compose", "--help", "--output"}, 2, {}, "vistrola: --output needs a value.\n"},
        {{"compose", "--text", "--quiet"}, 2, {}, "vistrola: --text needs a value.\n"},
        {{"backgrounds", "--foo"}, 2, {}, "vistrola: --foo needs a value.\n"},
        // Unknown options: the first in sorted order, an empty line and the usage, before any work.
        {{"compose", "--zeta", "1", "--alpha", "2"}, 2, {}, usageError("Unknown option --alpha.", "compose")},
        {{"compose", "a.png", "--json"}, 2, {}, usageError("Unknown option --json.", "compose")},
        {{"render", "c.vistrola", "--delay", "1"}, 2, {}, usageError("Unknown option --delay.", "render")},
        {{"capture", "area", "--ids"}, 2, {}, usageError("Unknown option --ids.", "capture")},
        {{"compose", "--", "x"}, 2, {}, usageError("Unknown option --.", "compose")},
        // The picture commands check their values after the names.
        {{"capture", "area", "--delay", "abc", "--raw"},
         2,
         {},
         "vistrola: --delay: “abc” is not a number.\n"},
        {{"compose", "no-such.png", "-o", "out.png"}, 1, {}, unreadable("no-such.png")},
        {{"render", "no-such.vistrola"}, 1, {}, unreadable("no-such.vistrola")},
    };
    for (const ProcessCase& test : cases) {
        // Names the failing row by its words, as the expectations below are the same for every
        // row.
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        const ProcessResult run = runVistrola(test.arguments);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.status, test.status);
        EXPECT_EQ(run.outText(), test.out);
        EXPECT_EQ(run.err, test.err);
    }
}

TEST(CommandProcess, RunsOffscreenWhateverPlatformTheEnvironmentNames) {
    QProcessEnvironment environment = commandEnvironment();
    // The xcb platform needs an X server, so a command that obeyed this variable could not start
    // on a machine without one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt may warn on standard error when this variable is unset; the check for an empty err below
    // would catch that.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const ProcessResult version = runVistrola({"version"}, environment);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.outText(), QStringLiteral(VISTROLA_VERSION "\n"));
    EXPECT_EQ(version.err, QString());

    // capture wants the display, but without one it still reaches its own answer.
    const ProcessResult capture = runVistrola({"capture", "screen"}, commandEnvironment());
    EXPECT_FALSE(capture.crashed);
    // This answer depends on commandEnvironment naming neither DISPLAY nor WAYLAND_DISPLAY, even
    // when the tests run on a desktop.
    EXPECT_EQ(capture.status, 1);
    EXPECT_EQ(
        capture.err,
        QStringLiteral(
            "vistrola: There is no display to capture (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"));
}

TEST(CommandProcess, NeverWritesIntoAFileQtOpenedInPlaceOfClosedStandardOutput) {
    // A newly opened file gets the lowest free descriptor, so once descriptor 1 is closed the next
    // file opened could take its place and receive the help text. The command has to report EBADF
    // instead, as if nothing had been opened there.
    const ProcessResult run = runVistrola({"help"}, commandEnvironment(), [] { ::close(STDOUT_FILENO); });
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("vistrola: Could not write to standard output: ") +
                           QString::fromLocal8Bit(std::strerror(EBADF)) + QStringLiteral(".\n"));
}

TEST(CommandProcess, EndsWithStatusOneWhenStandardOutputIsGone) {
    // Standard output is a pipe whose reading end is already closed.
    const auto closedPipe = [] {
        int ends[2];
        // If no pipe can be made, standard output stays as it was and the status check below
        // fails, so the case cannot pass unnoticed.
        if (::pipe(ends) == 0) {
            ::close(ends[0]);
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[1]);
        }
    };
    for (const QStringList& arguments :
         {QStringList{"help"}, QStringList{"--version"}, QStringList{"compose", "-h"},
          QStringList{"backgrounds"}, QStringList{"backgrounds", "--json"}, QStringList{"features"},
          QStringList{"features", "--json"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessResult run = runVistrola(arguments, commandEnvironment(), closedPipe);
        // A write to a pipe without a reader raises SIGPIPE, which by default kills the process.
        // This check tells that apart from an orderly end with status 1.
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.status, 1);
        // Only the start is compared, so the system's reason after the colon may vary; the whole
        // text is printed on failure.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vistrola: Could not write to standard output: ")))
            << run.err.toStdString();
    }
}

} // namespace
