#include "Editor/Widgets/Window/EditorWindowRecognition.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/ProgressBadge.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Platform/Clipboard.h"

EditorWindowRecognition::EditorWindowRecognition(EditorWindow& window, DocumentPrompts& prompts,
                                                 TextRecognitionCommands::Recognizer recognizer,
                                                 std::function<void()> startAhead)
    : QObject(&window), m_window(window) {
    CanvasDocument& document = window.document();
    m_commands =
        new TextRecognitionCommands(document, prompts, std::move(recognizer), Clipboard::shared(), this);
    EditorActions& actions = window.editorActions();
    actions.setHandler(QStringLiteral("image.copyText"), [this] { m_commands->copyTextFromSelectedImage(); });
    actions.setHandler(QStringLiteral("image.autoRedact"), [this] { m_commands->autoRedactSelectedImage(); });
    window.commands().setHandler(ShortcutAction::copyMarkdown, [this] { m_commands->copyAsMarkdown(); });
    m_commands->setStartAhead(startAhead);
    if (startAhead) {
        for (const char* id : {"image.copyText", "image.autoRedact", "file.copyMarkdown"}) {
            actions.setPreparation(QString::fromLatin1(id), startAhead);
        }
    }
    actions.notifyChanged();

    m_badge = new ProgressBadge(QStringLiteral("Reading text\u2026"), &window.workspace());
    m_badge->setCancel([commands = m_commands] { commands->cancelReading(); });
    window.workspace().addProgressBadge(m_badge);
    connect(&document, &CanvasDocument::jobStatusChanged, this, &EditorWindowRecognition::followRecognition);
    followRecognition();
}

EditorWindowRecognition::~EditorWindowRecognition() = default;

void EditorWindowRecognition::followRecognition() {
    m_badge->setVisible(m_window.document().isRecognizingText());
}
