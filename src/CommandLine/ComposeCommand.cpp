#include "Chromafold/ParallelRows.h"
#include "CommandLine/CLIError.h"
#include "CommandLine/CommandOutput.h"
#include "CommandLine/Commands.h"
#include "CommandLine/ComposeOptions.h"
#include "CommandLine/PictureFiles.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Element/DocumentFonts.h"
#include "Document/File/PictureDecodeBudget.h"

#include <future>

namespace {

// Options that can put text on the canvas: a note, labels under the pictures, a frame's title.
bool mayDrawText(const ParsedArguments& arguments) {
    return arguments.options.contains(QStringLiteral("text")) ||
           arguments.options.contains(QStringLiteral("frame")) ||
           arguments.options.contains(QStringLiteral("url")) ||
           arguments.flags.contains(QStringLiteral("labels"));
}

} // namespace

void runCompose(const ParsedArguments& arguments) {
    if (arguments.positionals.isEmpty()) {
        throw CLIError::usage(
            QStringLiteral("compose needs at least one image. Try: vistrola compose shot.png -o out.png"));
    }
    // The pictures decode on threads of their own while the canvas and its defaults (the
    // background library among them) are set up here. A picture that does not read still stops
    // the command where it did: after the options are checked, before anything is drawn.
    std::future<QList<QImage>> decoded = std::async(std::launch::async, [paths = arguments.positionals] {
        PictureDecodeBudget budget;
        return readPictureFiles(paths, budget);
    });
    // Widening a palette picture and drawing the canvas use all cores: their threads start now.
    startParallelWorkers();
    CanvasDocument document;
    applyCanvasOptions(arguments, document, false);
    // The fonts text is drawn in are read while the pictures still decode, rather than when the
    // first text is drawn. Reading them costs more than some whole canvases without text.
    if (mayDrawText(arguments)) {
        registerDocumentFonts();
    }
    QList<QUuid> pictures;
    for (const QImage& picture : decoded.get()) {
        pictures.append(document.addImage(picture));
    }
    applyImageOptions(arguments, document, pictures);
    applyLayoutOption(arguments, document, pictures.size());
    addTextNoteOption(arguments, document);
    if (shouldFitCanvas(arguments)) {
        document.trimCanvas(true, true);
    }
    exportComposedCanvas(document, readCommandOutput(arguments, QStringLiteral("vistrola"), true));
}
