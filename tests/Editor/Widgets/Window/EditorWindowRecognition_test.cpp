#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Recognition/GatedImageEngines.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowRecognition.h"
#include "Platform/Preferences.h"

#include <QMenu>
#include <gtest/gtest.h>

// The reader makes an engine ready as a menu holding a command that reads text opens, only when
// that command can run: an empty canvas starts nothing, and a picture arriving starts nothing
// either (the window makes it ready once it has shown the picture and sat idle).
TEST(EditorWindowRecognition, AMenuWhoseReadingCommandsCanRunStartsTheReaderAheadAndAnArrivalDoesNot) {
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
    document.addText(QStringLiteral("note"), QPointF(100, 100), false);
    EXPECT_EQ(started, 0) << "no picture to read";

    const QUuid picture = document.addImage(filledPicture(QSize(400, 300), Qt::gray));
    EXPECT_EQ(started, 0) << "a picture arrived";
    document.updateElement(picture, [](CanvasElement& e) { e.rotation = 0.5; });
    EXPECT_EQ(started, 0) << "the same picture, turned";

    started = 0;
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(started, 1) << "Copy as Markdown can run";
    started = 0;
    Q_EMIT edit->aboutToShow();
    EXPECT_GE(started, 1) << "Copy Text from Image and Auto-redact can run on the selected image";
}
