#include "Analysis/Text/DrawnText.h"
#include "Analysis/Text/TextRecognizer.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/File/PictureCodec.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Files/ScriptedDocumentPrompts.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Window/EditorWindowRecognition.h"
#include "Rendering/CanvasRenderer.h"
#include "Settings/ShortcutStore.h"
#include "support/ProgramUnderTest.h"
#include "support/TestApplication.h"
#include "support/WaitingAssertions.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// A person's way through a screenshot with an address in it: auto-redact, then Copy Text from Image
// and Copy as Markdown with the real text engine; what other programs paste is read back off the X
// clipboard with xclip.
namespace {

// What another program pastes, as `target`: xclip asks this process, which answers as it runs.
QString clipboardAs(const QString& target) {
    return runXToolAnswering(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", target});
}

} // namespace

TEST(TextRecognitionOnScreen, RedactedTextLeavesNeitherCopyTextNorMarkdown) {
    const SentenceWithAddress drawn = sentenceWithAddress();
    QTemporaryDir folder(testScratchFolder() + QStringLiteral("/recognition-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("billing.png"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodePng(drawn.picture));
    }
    CanvasDocument::setCanvasRenderer(documentCanvasRenderer());
    CanvasDocument document;
    EditorWindow window(document);
    ScriptedDocumentPrompts prompts;
    const EditorWindowRecognition recognition(window, prompts, recognizeText);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, stateBoundMs));
    runXToolAnswering(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::number(window.winId())});
    ASSERT_EVENTUALLY(window.isActiveWindow());

    window.pictureIntake().takeFiles({path});
    ASSERT_EVENTUALLY_EQ(document.elements().size(), 1);
    const QUuid picture = document.elements().first().id;
    // A frame of the picture's own shape shows all of it (the least frame height would cut it).
    document.updateElement(picture, [&](CanvasElement& e) { e.size = QSizeF(drawn.picture.size()); });
    document.setSelectedIDs({picture});
    const auto waitForReading = [&] {
        ASSERT_EVENTUALLY_WITHIN(recognition.commands().runningCount() == 0, 120000);
        QCoreApplication::processEvents();
    };

    ASSERT_TRUE(window.editorActions().run(QStringLiteral("image.autoRedact")));
    waitForReading();
    ASSERT_TRUE(prompts.asked.isEmpty()) << prompts.asked.first().message.toStdString();
    ASSERT_EQ(document.elements().size(), 2) << "one block over the address";

    document.setSelectedIDs({picture});
    ASSERT_TRUE(window.editorActions().run(QStringLiteral("image.copyText")));
    waitForReading();
    const QString text = clipboardAs(QStringLiteral("UTF8_STRING")).toLower();

    // Copy as Markdown on its key, as a person presses it.
    const QString key = ShortcutStore::shared()
                            .menuKey(ShortcutAction::copyMarkdown)
                            .toString(QKeySequence::PortableText)
                            .toLower();
    ASSERT_FALSE(key.isEmpty());
    runXToolAnswering(QStringLiteral("xdotool"), {"key", key});
    ASSERT_EVENTUALLY(recognition.commands().runningCount() > 0 ||
                      clipboardAs(QStringLiteral("UTF8_STRING")).startsWith(QStringLiteral("![")))
        << "Copy as Markdown did not start on " << key.toStdString();
    waitForReading();
    const QString markdown = clipboardAs(QStringLiteral("UTF8_STRING")).toLower();
    EXPECT_TRUE(clipboardAs(QStringLiteral("TARGETS")).contains(QStringLiteral("image/png")));

    EXPECT_TRUE(prompts.asked.isEmpty());
    for (const QString& copied : {text, markdown}) {
        EXPECT_TRUE(copied.contains(QStringLiteral("billing question to"))) << copied.toStdString();
        EXPECT_FALSE(copied.contains(QStringLiteral("ann"))) << copied.toStdString();
        EXPECT_FALSE(copied.contains(QStringLiteral("ex.io"))) << copied.toStdString();
        EXPECT_FALSE(copied.contains(QLatin1Char('@'))) << copied.toStdString();
    }
    EXPECT_TRUE(markdown.startsWith(QStringLiteral("![please send"))) << markdown.toStdString();
}
