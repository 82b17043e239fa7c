#pragma once

#include "Editor/Recognition/TextRecognitionCommands.h"

#include <QObject>

class DocumentPrompts;
class EditorWindow;
class RecognitionProgressBadge;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followRecognition();
    void placeBadge();

    EditorWindow& m_window;
    TextRecognitionCommands* m_commands = nullptr;
    RecognitionProgressBadge* m_badge = nullptr;
};
