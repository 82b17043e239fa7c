/*
 * Connects the commands that read text from pictures to the editor window. Menu and key commands
 * go to TextRecognitionCommands, and the document's job status shows or hides the badge. When a
 * startAhead function is given, an event filter also reports canvas paints and user input to
 * IdleTextWarmup, which uses them to find an idle moment for it.
 */
#include "Editor/Widgets/Window/EditorWindowRecognition.h"

#include "Document/Document/CanvasDocument.h"
#include "Editor/Commands/EditorActions.h"
#include "Editor/Commands/EditorCommands.h"
#include "Editor/Recognition/IdleTextWarmup.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "Editor/Widgets/Window/EditorWindow.h"
#include "Editor/Widgets/Workspace/ProgressBadge.h"
#include "Editor/Widgets/Workspace/WorkspaceView.h"
#include "Platform/Clipboard.h"

#include <QApplication>
#include <QEvent>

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
    // Without startAhead there is no warm-up and no filter, and m_warmup stays null.
    if (startAhead) {
        for (const char* id : {"image.copyText", "image.autoRedact", "file.copyMarkdown"}) {
            actions.setPreparation(QString::fromLatin1(id), startAhead);
        }
        // Must exist before the filters are installed, because eventFilter uses m_warmup without
        // testing it.
        m_warmup = new IdleTextWarmup(document, startAhead, IdleTextWarmup::defaultIdleDelay, this);
        window.workspace().canvasView().installEventFilter(this);
        // On the application the filter sees input to all of its windows, so typing in a dialog
        // also counts as not idle.
        qApp->installEventFilter(this);
    }
    // The handlers above are new to the actions, so whatever shows them is told to look again.
    actions.notifyChanged();

    m_badge = new ProgressBadge(QStringLiteral("Reading text\u2026"), &window.workspace());
    m_badge->setCancel([commands = m_commands] { commands->cancelReading(); });
    window.workspace().addProgressBadge(m_badge);
    connect(&document, &CanvasDocument::jobStatusChanged, this, &EditorWindowRecognition::followRecognition);
    // Gives the badge its first state, in case a reading is already under way.
    followRecognition();
}

EditorWindowRecognition::~EditorWindowRecognition() {
    // The application's filter was installed only along with a warm-up, so the same test guards
    // its removal.
    if (m_warmup) {
        qApp->removeEventFilter(this);
    }
}

// Only observes: each event goes on to the base class and is not consumed here.
bool EditorWindowRecognition::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // The application's filter also brings paints of other widgets, so only one of the canvas
        // in a visible window counts as shown.
        if (watched == &m_window.workspace().canvasView() && m_window.isVisible()) {
            m_warmup->noteShown();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    // Moving the mouse counts as input as well, even with no button held.
    case QEvent::MouseMove:
    case QEvent::Wheel:
        m_warmup->noteInput();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void EditorWindowRecognition::followRecognition() {
    m_badge->setVisible(m_window.document().isRecognizingText());
}
