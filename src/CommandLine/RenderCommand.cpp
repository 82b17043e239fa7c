#include "CommandLine/CLIError.h"
#include "CommandLine/CommandOutput.h"
#include "CommandLine/Commands.h"
#include "CommandLine/ComposeOptions.h"
#include "CommandLine/PictureFiles.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/CanvasFile.h"
#include "Document/File/CanvasFileError.h"

// The picture, layout and note options pass the option check but do nothing here: the saved
// canvas already holds its pictures and notes.
void runRender(const ParsedArguments& arguments) {
    if (arguments.positionals.isEmpty()) {
        throw CLIError::usage(
            QStringLiteral("render needs a .vistrola file. Try: vistrola render canvas.vistrola -o out.png"));
    }
    const QByteArray bytes = readInputFile(arguments.positionals.first());
    CanvasFile file;
    try {
        file = CanvasFile::fromJsonData(bytes);
    } catch (const CanvasFileError& error) {
        throw CLIError::failure(error.message());
    }
    CanvasDocument document;
    document.applyFile(file);
    applyCanvasOptions(arguments, document, true);
    if (arguments.flags.contains(QStringLiteral("fit"))) {
        document.trimCanvas(true, true);
    }
    exportComposedCanvas(document, readCommandOutput(arguments, QStringLiteral("vistrola"), true));
}
