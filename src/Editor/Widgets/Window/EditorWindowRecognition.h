#pragma once

#include "Editor/Recognition/TextRecognitionCommands.h"

#include <QObject>
#include <functional>

class DocumentPrompts;
class EditorWindow;
class ProgressBadge;

// Reading text in the editor window: Copy Text from Image and Auto-redact in the picture menus,
// Copy as Markdown in the File menu and on its key, and the "Reading text…" badge over the
// workspace while a picture is read, whose Cancel button stops the reading.
class EditorWindowRecognition : public QObject {
    Q_OBJECT

public:
    // `startAhead`, when given, is called as a picture arrives on the canvas and as a menu holding
    // the commands that read text opens, so that the reader can start its engines before one of them
    // is chosen, and as one of them starts.
    EditorWindowRecognition(EditorWindow& window, DocumentPrompts& prompts,
                            TextRecognitionCommands::Recognizer recognizer,
                            std::function<void()> startAhead = {});
    ~EditorWindowRecognition() override;

    TextRecognitionCommands& commands() const { return *m_commands; }

private:
    void followRecognition();

    EditorWindow& m_window;
    TextRecognitionCommands* m_commands = nullptr;
    ProgressBadge* m_badge = nullptr;
};
