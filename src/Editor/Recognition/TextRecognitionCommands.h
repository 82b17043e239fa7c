#pragma once

#include "Analysis/Image/ImageEngineError.h"
#include "Analysis/Text/RecognizedText.h"
#include "Rendering/Geometry/ShownPicture.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPolygonF>
#include <QSet>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CanvasDocument;
class Clipboard;
class DocumentPrompts;

// The commands that read text off pictures: Copy Text from Image and Auto-redact on the selected
// picture, Copy as Markdown on the whole canvas. Each takes a copy of the canvas's elements when it
// starts; on a worker thread it draws the pictures from it as they are seen, with the redactions
// above them blacked out so that a covered secret is never read (and, for Markdown, the whole
// canvas), reads them, and changes the clipboard or the document back on the GUI thread. While any
// of them runs, the document's `isRecognizingText` is on. A cancel ends them all at once: their
// engines stop at the next line or sooner, and their late answers change nothing and say nothing.
class TextRecognitionCommands : public QObject {
    Q_OBJECT

public:
    // Reads one picture, on a worker thread; throws TextRecognitionError when it cannot run and
    // ImageEngineCancelled once its cancel check says so. Tests pass their own.
    using Recognizer = std::function<QList<RecognizedText>(const QImage&, const CancelCheck&)>;

    TextRecognitionCommands(CanvasDocument& document, DocumentPrompts& prompts, Recognizer recognizer,
                            Clipboard& clipboard, QObject* parent = nullptr);
    ~TextRecognitionCommands() override;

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

    // Cancels every reading these commands run (the badge's Cancel).
    void cancelReading();

    // The program is ending: every reading stops, none starts any more and none shows anything.
    // Waits up to `limit` for the readings' threads and the engine made ready ahead; true when
    // none runs any more, so that nothing of them outlives the application object.
    static bool stopAllReadings(std::chrono::milliseconds limit);

    // How many recognitions run; for tests that wait for them.
    int runningCount() const { return int(m_running.size()); }

Q_SIGNALS:
    // After each command has handled its result (also when it showed a message).
    void finished();

private:
    struct Reading {
        // Read off what shows of the picture; boxes in that part's unit space.
        QList<RecognizedText> lines;
        // Where that part lies in the element's frame; nothing when none of the picture shows.
        std::optional<ShownPicture> shown;
        // The redactions over the picture when it was taken, in the unit space of the lines.
        QList<QPolygonF> covers;
        std::optional<QString> failure;
        bool cancelled = false;
    };
    // The cancel switch of a running reading, read by its worker.
    using CancelSwitch = std::shared_ptr<std::atomic<bool>>;

    void readSelected(std::function<void(const Reading&)> done);
    quint64 beginRecognition();
    // Ends reading `id`; false when it was cancelled, and its answer is to be dropped.
    bool endRecognition(quint64 id);
    CancelCheck cancelCheck(quint64 id) const;

    CanvasDocument& m_document;
    DocumentPrompts& m_prompts;
    Recognizer m_recognizer;
    Clipboard& m_clipboard;
    QHash<quint64, CancelSwitch> m_running;
    quint64 m_lastReading = 0;
    quint64 m_markdownStarted = 0;
    quint64 m_markdownWritten = 0;
};
