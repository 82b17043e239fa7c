#pragma once

#include "Editor/Recognition/TextRecognitionCommands.h"

#include <QObject>
#include <functional>

class DocumentPrompts;
class IdleTextWarmup;
class EditorWindow;
class ProgressBadge;

// Reading text in the editor window: Copy Text from Image and Auto-redact in the picture menus,
// Copy as Markdown in the File menu and on its key, and the "Reading text…" badge over the
// workspace while a picture is read, whose Cancel button stops the reading.
class EditorWindowRecognition : public QObject {
    Q_OBJECT

public:
    // `startAhead`, when given, is called as a menu holding the commands that read text opens, and
    // once the window has shown a picture that arrived and had no input for a while, so that the
    // reader can make an engine ready before one of them is chosen.
    EditorWindowRecognition(EditorWindow& window, DocumentPrompts& prompts,
                            TextRecognitionCommands::Recognizer recognizer,
                            std::function<void()> startAhead = {});
    ~EditorWindowRecognition() override;

    TextRecognitionCommands& commands() const { return *m_commands; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followRecognition();

    EditorWindow& m_window;
    TextRecognitionCommands* m_commands = nullptr;
    ProgressBadge* m_badge = nullptr;
    IdleTextWarmup* m_warmup = nullptr;
};
