/*
 * Seeds an empty document with one text note built from environment variables; a document that
 * already holds elements is left as it is.
 */
#include "Editor/LaunchEnvironment.h"

#include "Document/Document/CanvasDocument.h"

#include <QProcessEnvironment>

void applyLaunchEnvironment(CanvasDocument& document, const QProcessEnvironment& environment) {
    if (!environment.contains(QStringLiteral("VISTROLA_TEXT")) || !document.elements().isEmpty()) {
        return;
    }
    QString text = environment.value(QStringLiteral("VISTROLA_TEXT"));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    document.addText(text, QPointF(640, 400), environment.contains(QStringLiteral("VISTROLA_EDIT")));
    if (environment.contains(QStringLiteral("VISTROLA_NOWRAP")) && !document.selectedIDs().isEmpty()) {
        // The note's id is read back from the selection, so nothing is unwrapped when addText
        // leaves nothing selected.
        const QUuid id = *document.selectedIDs().begin();
        document.clearTextWrapWidth(id);
        document.refitText(id);
    }
}
