#include "Editor/Widgets/EditorWindowRecognition.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Widgets/EditorWindow.h"
#include "Editor/Widgets/RecognitionProgressBadge.h"
#include "Editor/Widgets/WorkspaceView.h"
#include "Platform/Clipboard.h"

#include <QEvent>

EditorWindowRecognition::EditorWindowRecognition(EditorWindow& window, DocumentPrompts& prompts,
                                                 TextRecognitionCommands::Recognizer recognizer)
    : QObject(&window), m_window(window) {
    CanvasDocument& document = window.document();
    m_commands =
        new TextRecognitionCommands(document, prompts, std::move(recognizer), Clipboard::shared(), this);
    EditorActions& actions = window.editorActions();
    actions.setHandler(QStringLiteral("image.copyText"), [this] { m_commands->copyTextFromSelectedImage(); });
    actions.setHandler(QStringLiteral("image.autoRedact"), [this] { m_commands->autoRedactSelectedImage(); });
    window.commands().setHandler(ShortcutAction::copyMarkdown, [this] { m_commands->copyAsMarkdown(); });
    actions.notifyChanged();

    m_badge = new RecognitionProgressBadge(&window.workspace());
    m_badge->hide();
    window.workspace().installEventFilter(this);
    connect(&document, &CanvasDocument::jobStatusChanged, this, &EditorWindowRecognition::followRecognition);
    followRecognition();
}

EditorWindowRecognition::~EditorWindowRecognition() = default;

void EditorWindowRecognition::followRecognition() {
    const bool reading = m_window.document().isRecognizingText();
    if (reading == m_badge->isVisible()) {
        return;
    }
    if (reading) {
        placeBadge();
        m_badge->raise();
    }
    m_badge->setVisible(reading);
}

void EditorWindowRecognition::placeBadge() {
    const QWidget& workspace = m_window.workspace();
    m_badge->resize(m_badge->sizeHint());
    m_badge->move((workspace.width() - m_badge->width()) / 2, workspace.height() - m_badge->height() - 16);
}

bool EditorWindowRecognition::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window.workspace() && event->type() == QEvent::Resize) {
        placeBadge();
    }
    return QObject::eventFilter(watched, event);
}
