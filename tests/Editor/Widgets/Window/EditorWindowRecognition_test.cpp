#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Recognition/GatedImageEngines.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowRecognition.h"
#include "Platform/Preferences.h"

#include <QMenu>
#include <gtest/gtest.h>

// The reader starts its engines as a menu holding a command that reads text opens, and only when
// that command can run: an editor that never reads text never starts them.
TEST(EditorWindowRecognition, OpeningAMenuWhoseReadingCommandsCanRunStartsTheReaderAhead) {
    Preferences::shared().clear();
    CanvasDocument document;
    ScriptedDocumentPrompts prompts;
    EditorWindow window{document};
    int started = 0;
    const EditorWindowRecognition recognition(
        window, prompts, [](const QImage&, const CancelCheck&) { return QList<RecognizedText>(); },
        [&started] { ++started; });
    QMenu* file = window.menu(QStringLiteral("File"));
    QMenu* edit = window.menu(QStringLiteral("Edit"));

    Q_EMIT file->aboutToShow();
    Q_EMIT edit->aboutToShow();
    EXPECT_EQ(started, 0) << "nothing on the canvas to read";

    document.addImage(filledPicture(QSize(400, 300), Qt::gray));
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(started, 1) << "Copy as Markdown can run";
    started = 0;
    Q_EMIT edit->aboutToShow();
    EXPECT_GE(started, 1) << "Copy Text from Image and Auto-redact can run on the selected image";
}
