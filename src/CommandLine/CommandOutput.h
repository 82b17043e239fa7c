#pragma once

#include "Capture/ExportFormat.h"
#include "CommandLine/ArgumentParser.h"

#include <QImage>
#include <QString>
#include <optional>

class CanvasDocument;

// The last stage of compose, render and capture: the editable canvas file, the picture at the
// export scale, its format, and where it goes. Everything is read and checked before anything is
// written, so a mistake in these options never leaves half the output behind.
struct CommandOutput {
    ExportFormat format = ExportFormat::png;
    double quality = 0.9;
    // Absolute, with a folder's base name and extension added; nothing: standard output.
    std::optional<QString> path;
    bool copy = false;
    // --copy with no file while standard output is a terminal: the picture goes to the clipboard
    // alone, and its bytes nowhere.
    bool clipboardOnly = false;
    bool open = false;
    bool quiet = false;
    // Canvas commands only: the export scale (1...4) and the canvas file of --save.
    double scale = 2;
    std::optional<QString> savePath;
};

// The format of -o's extension when it names one, else --format, else PNG.
ExportFormat resolveOutputFormat(const ParsedArguments& arguments, const std::optional<QString>& output);

// Reads -o, --format, --quality, --copy, --open and --quiet; for a canvas also --scale and --save.
// `baseName` names the file written into a folder. Throws CLIError when an option is bad, when the
// picture would go to a terminal without --copy, when --save and -o name the same file, or when
// --copy or --open cannot work here.
CommandOutput readCommandOutput(const ParsedArguments& arguments, const QString& baseName, bool forCanvas);

// Writes the canvas file when asked, renders the canvas and writes the picture.
void exportComposedCanvas(CanvasDocument& document, const CommandOutput& output);

// Encodes the picture, copies it when asked, writes it to its file or standard output, opens it
// when asked and reports the file written (or, with the clipboard alone, the copy).
void writeCommandOutput(const QImage& picture, const CommandOutput& output);
