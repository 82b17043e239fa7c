#include "CommandLine/CLIError.h"
#include "CommandLine/CommandOutput.h"
#include "CommandLine/Commands.h"
#include "CommandLine/ComposeOptions.h"
#include "CommandLine/PictureFiles.h"
#include "Document/CanvasDocument.h"
#include "Document/PictureDecodeBudget.h"

void runCompose(const ParsedArguments& arguments) {
    if (arguments.positionals.isEmpty()) {
        throw CLIError::usage(
            QStringLiteral("compose needs at least one image. Try: vistrola compose shot.png -o out.png"));
    }
    CanvasDocument document;
    applyCanvasOptions(arguments, document, false);
    QList<QUuid> pictures;
    PictureDecodeBudget budget;
    for (const QString& path : arguments.positionals) {
        pictures.append(document.addImage(readPictureFile(path, budget)));
    }
    applyImageOptions(arguments, document, pictures);
    applyLayoutOption(arguments, document, pictures.size());
    addTextNoteOption(arguments, document);
    if (shouldFitCanvas(arguments)) {
        document.trimCanvas(true, true);
    }
    exportComposedCanvas(document, readCommandOutput(arguments, QStringLiteral("vistrola"), true));
}
