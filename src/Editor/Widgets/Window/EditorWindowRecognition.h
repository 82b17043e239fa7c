#pragma once

#include "Editor/Recognition/TextRecognitionCommands.h"

#include <QObject>

class DocumentPrompts;
class EditorWindow;
class ProgressBadge;

// Reading text in the editor window: Copy Text from Image and Auto-redact in the picture menus,
// Copy as Markdown in the File menu and on its key, and the "Reading text…" badge over the
// workspace while a picture is read.
class EditorWindowRecognition : public QObject {
    Q_OBJECT

public:
    EditorWindowRecognition(EditorWindow& window, DocumentPrompts& prompts,
                            TextRecognitionCommands::Recognizer recognizer);
    ~EditorWindowRecognition() override;

    TextRecognitionCommands& commands() const { return *m_commands; }

private:
    void followRecognition();

    EditorWindow& m_window;
    TextRecognitionCommands* m_commands = nullptr;
    ProgressBadge* m_badge = nullptr;
};
