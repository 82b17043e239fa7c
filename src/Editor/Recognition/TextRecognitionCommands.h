#pragma once

#include "Analysis/Text/RecognizedText.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QUuid>
#include <functional>
#include <optional>

class CanvasDocument;
class Clipboard;
class DocumentPrompts;

// The commands that read text off pictures: Copy Text from Image and Auto-redact on the selected
// picture, Copy as Markdown on the whole canvas. Each takes its pictures when it starts, with the
// redactions above them blacked out so that a covered secret is never read, reads them on a worker
// thread and changes the clipboard or the document back on the GUI thread. While any
// of them runs, the document's `isRecognizingText` is on.
class TextRecognitionCommands : public QObject {
    Q_OBJECT

public:
    // Reads one picture; throws TextRecognitionError when it cannot run. Tests pass their own.
    using Recognizer = std::function<QList<RecognizedText>(const QImage&)>;

    TextRecognitionCommands(CanvasDocument& document, DocumentPrompts& prompts, Recognizer recognizer,
                            Clipboard& clipboard, QObject* parent = nullptr);

    // The selected picture's text in reading order as plain text on the clipboard, leaving out the
    // words under a redaction; "No text found" when there is none, and the reason when the text
    // could not be read at all.
    void copyTextFromSelectedImage();
    // Black blocks over every e-mail address, token, IPv4 address and telephone number of the
    // selected picture, as one "Auto-redact" step; "Nothing to redact" when there is none.
    void autoRedactSelectedImage();
    // The rendered canvas as PNG with one Markdown image line whose alternative text is the text of
    // the canvas's visible pictures, leaving out the words under a redaction; nothing is copied,
    // and the reason shown, when a picture could not be read at all. When two run at once, the
    // one started last wins the clipboard.
    void copyAsMarkdown();

    // Called as a command starts, before it takes its pictures on the GUI thread, so that the
    // reader's engines start meanwhile (a command chosen by its key finds no menu to start them).
    void setStartAhead(std::function<void()> startAhead) { m_startAhead = std::move(startAhead); }

    // How many recognitions run; for tests that wait for them.
    int runningCount() const { return m_running; }

Q_SIGNALS:
    // After each command has handled its result (also when it showed a message).
    void finished();

private:
    struct Reading {
        QList<RecognizedText> lines;
        // The redactions over the picture when it was taken, in its unit space.
        QList<QPolygonF> covers;
        std::optional<QString> failure;
    };
    // The selected picture as it is read, with the redactions over it blacked out.
    std::optional<QImage> selectedPicture() const;
    void readSelected(std::function<void(const Reading&)> done);
    void beginRecognition();
    void startAhead() const;
    void endRecognition();

    CanvasDocument& m_document;
    DocumentPrompts& m_prompts;
    Recognizer m_recognizer;
    std::function<void()> m_startAhead;
    Clipboard& m_clipboard;
    int m_running = 0;
    quint64 m_markdownStarted = 0;
    quint64 m_markdownWritten = 0;
};
