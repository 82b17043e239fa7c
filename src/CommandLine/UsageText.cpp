/*
 * Holds the help texts and picks one by command word. Each text is joined from its lines on first
 * use, kept in a function-local static and shared by later calls. The compose, capture and render
 * texts go through composed, which puts the same option block between their own header and
 * examples; the others stand alone. The texts are plain words with no link to the option parser,
 * so a changed option has to be changed here by hand.
 */
#include "CommandLine/UsageText.h"

#include <QStringList>

namespace {

// Line breaks go between entries only, so the last line has none: {"a", "", "b"} becomes "a", an
// empty line, "b". An empty last entry makes the text end in a line break, which renderUsage
// relies on. The entries are UTF-16 literals because the texts hold dashes and ellipses outside
// ASCII.
QString lines(std::initializer_list<const char16_t*> list) {
    QStringList result;
    for (const char16_t* line : list) {
        result.append(QString::fromUtf16(line));
    }
    return result.join(QLatin1Char('\n'));
}

// Also the answer for words without a text of their own, such as "help" and "version". The
// descriptions of the commands line up after 33 characters.
const QString& generalUsage() {
    static const QString text = lines({
        u"vistrola — capture and compose screenshots from the command line.",
        u"",
        u"USAGE",
        u"  vistrola <command> [options]",
        u"",
        u"COMMANDS",
        u"  capture <area|window|screen>   Take a shot and mount it on a canvas",
        u"  compose <image…>               Build a canvas from images already on disk",
        u"  render <file.vistrola>         Re-render a saved canvas",
        u"  backgrounds                    List the background library",
        u"  features                       What this build can do (--json for a manifest)",
        u"  version                        Print the version",
        u"",
        u"EXAMPLES",
        u"  vistrola capture area -o shot.png",
        u"  vistrola compose before.png after.png --layout before-after --labels -o compare.png",
        u"  vistrola compose app.png --frame browser --url example.com --background random -o hero.png",
        u"  vistrola compose app.png --text \"New in 2.0\" --material glass -o announce.png",
        u"",
        u"Run `vistrola <command> --help` for the options a command takes.",
    });
    return text;
}

// Each header ends with a line break; the option block has none; each example text starts with
// two, so one empty line comes before EXAMPLES.
const QString& sharedOptions() {
    // Descriptions start after 28 characters. An entry too long for that, such as --material, is
    // followed by two spaces instead. The same column is used in the headers of compose and
    // capture, whose own options stand directly above this block, so a change of width has to be
    // made in all of them.
    static const QString text = lines({
        u"  -o, --output <path>       Where the picture goes; `-` writes to stdout",
        u"  -f, --format <fmt>        png, jpg, webp, pdf (a filename's extension wins)",
        u"      --quality <0–1>       For jpg and webp (default 0.9)",
        u"  -s, --scale <1–4>         Export scale (default 2)",
        u"  -b, --background <what>   A ColorFlow preset id, none, or random",
        u"      --canvas <name>       Landscape, Wide, Square, Portrait, Story, Twitter",
        u"      --size <WxH>          An exact canvas size, e.g. 1600x900",
        u"      --padding <points>    Room around everything (0–200)",
        u"      --gap <points>        Room between screenshots laid out together (0–160)",
        u"      --crop <x,y,w,h>      Keep part of each picture, as fractions of it",
        u"      --radius <points>     Corner radius on the screenshots",
        u"      --shadow/--no-shadow  Drop shadow under the screenshots",
        u"      --fit                 Trim the canvas to its content when done",
        u"      --text <words>        Drop a note on the canvas",
        u"      --material <glass|solid>  Draw the note as liquid glass",
        u"      --text-style <style>  sticker, rounded, handwriting, monospace",
        u"      --text-position <where>  top, center, bottom",
        u"      --text-color <#hex>   The note's colour",
        u"      --font-size <points>  The note's size",
        u"      --save <file.vistrola>  Also write the editable document",
        u"      --copy                Put the result on the clipboard too",
        u"      --open                Open the result when it is written",
        u"      --quiet               Say nothing on success",
    });
    return text;
}

// The parts bring no breaks of their own for the joints; they are added here. One break after the
// header starts the block on the next line, and two after the block leave one empty line before
// the examples.
QString composed(const QString& header, const QString& examples) {
    return header + QLatin1Char('\n') + sharedOptions() + QStringLiteral("\n\n") + examples;
}

// The header has no empty last entry, so the shared options follow --url without a gap and read as
// one list with it.
const QString& composeUsage() {
    static const QString text =
        composed(lines({
                     u"vistrola compose <image…> [options]",
                     u"",
                     u"Puts one or more screenshots on a canvas and writes the picture. More than",
                     u"one image is laid out automatically unless --layout says how.",
                     u"",
                     u"  --layout <kind>           grid, row, column, before-after",
                     u"  --labels                  Label the halves of a before/after",
                     u"  --frame <kind>            none, macos, browser, iphone, macbook",
                     u"  --url <address>           What the browser frame's address bar says",
                 }),
                 lines({
                     u"EXAMPLES",
                     u"  vistrola compose shot.png -o out.png",
                     u"  vistrola compose a.png b.png c.png --layout row --gap 40 -o row.png",
                     u"  vistrola compose old.png new.png --layout before-after --labels -o diff.png",
                 }));
    return text;
}

// Built like composeUsage, with the capture options running straight into the shared ones. The
// --frame line is written out in both headers because the shared block, which render also shows,
// does not have it; a new frame kind has to be added in both places.
const QString& captureUsage() {
    static const QString text =
        composed(lines({
                     u"vistrola capture <area|window|screen> [options]",
                     u"",
                     u"Takes a screenshot and mounts it on a canvas — the whole capture-to-share",
                     u"loop in one command. Pass --raw for the bare screenshot instead.",
                     u"",
                     u"  --delay <seconds>         Wait before capturing",
                     u"  --raw                     Write the screenshot itself, uncomposed",
                     u"  --keep-window-shadow      Keep the window's drop shadow in a window capture",
                     u"  --frame <kind>            none, macos, browser, iphone, macbook",
                 }),
                 lines({
                     u"EXAMPLES",
                     u"  vistrola capture area -o shot.png",
                     u"  vistrola capture window --frame macos --background random --copy -o hero.png",
                     u"  vistrola capture screen --delay 3 --raw -o screen.png",
                 }));
    return text;
}

// Render lists no options of its own, so its header ends in prose. The single break that composed
// adds would put the option block right under that sentence; the empty last entry turns it into an
// empty line.
const QString& renderUsage() {
    // The header ends with an empty line before the option block.
    static const QString text =
        composed(lines({
                     u"vistrola render <file.vistrola> [options]",
                     u"",
                     u"Re-renders a saved canvas. The canvas options below override what the file",
                     u"says, so one document can be exported at several sizes.",
                     u"",
                 }),
                 lines({
                     u"EXAMPLES",
                     u"  vistrola render canvas.vistrola -o out.png",
                     u"  vistrola render canvas.vistrola --canvas Twitter -s 2 -o twitter.png",
                 }));
    return text;
}

// Does not go through composed: the command lists backgrounds and writes no picture, so the shared
// canvas options would not apply.
const QString& backgroundsUsage() {
    static const QString text = lines({
        u"vistrola backgrounds [options]",
        u"",
        u"Lists the mesh-gradient library. Use an id with --background.",
        u"",
        u"  --collection <name>       Narrow to one collection",
        u"  --count <n>               Only the first n",
        u"  --ids                     Just the ids, one per line",
        u"  --json                    id, title, collection and swatch colour",
    });
    return text;
}

// Stands alone like backgroundsUsage, with its one option described in the prose instead of a
// table.
const QString& featuresUsage() {
    static const QString text = lines({
        u"vistrola features [--json]",
        u"",
        u"Prints what this build can do. `--json` emits the full manifest — tools,",
        u"materials, arrow styles, frames, layouts, canvas sizes, export formats, the",
        u"background library and every shortcut — read straight off the types the",
        u"editor uses, so it is never out of date.",
    });
    return text;
}

} // namespace

// The comparison is exact and case-sensitive: "compose" finds its own text, "Compose" gets the
// general one. An unknown word is no error here, and the caller cannot tell from the result that
// it was unknown. The returned QString shares its data with the static text until one of them is
// written, so a caller may change its copy without touching later answers.
QString usageText(const QString& command) {
    if (command == QLatin1String("compose")) {
        return composeUsage();
    }
    if (command == QLatin1String("capture")) {
        return captureUsage();
    }
    if (command == QLatin1String("render")) {
        return renderUsage();
    }
    if (command == QLatin1String("backgrounds")) {
        return backgroundsUsage();
    }
    if (command == QLatin1String("features")) {
        return featuresUsage();
    }
    return generalUsage();
}
