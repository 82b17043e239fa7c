#include "Editor/Recognition/TextRecognitionCommands.h"

#include "Analysis/Text/AutoRedaction.h"
#include "Analysis/Text/MarkdownImageLine.h"
#include "Analysis/Text/TextRecognizer.h"
#include "Analysis/Text/UncoveredText.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Editor/Files/DocumentPrompts.h"
#include "Editor/Recognition/ReadablePicture.h"
#include "Editor/Recognition/WhenFinished.h"
#include "Platform/Clipboard.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>

using Type = CanvasElementKind::Type;

namespace {

// The pictures of the canvas that a Markdown copy reads, in a copy of its elements: every visible
// picture from the bottom up, with the redactions over it in its own unit space, so that a word they
// only touch is left out too.
struct MarkdownSources {
    QList<CanvasElement> elements;
    QList<std::pair<qsizetype, QList<QPolygonF>>> pictures;
};

MarkdownSources markdownSources(const CanvasDocument& document) {
    MarkdownSources sources{document.elements(), {}};
    for (qsizetype i = 0; i < sources.elements.size(); ++i) {
        const CanvasElement& element = sources.elements.at(i);
        if (element.isKind(Type::image) && !element.isHidden) {
            sources.pictures.append({i, document.redactionsOver(element.id)});
        }
    }
    return sources;
}

struct MarkdownReading {
    QImage rendered;
    QString text;
    std::optional<QString> failure;
    bool cancelled = false;
};

// The text a person can read off the canvas's pictures; a picture that cannot be read at all makes
// the whole reading fail, so that its text is never taken for none.
void readMarkdownSources(MarkdownReading& reading, const MarkdownSources& sources,
                         const TextRecognitionCommands::Recognizer& recognize,
                         const CancelCheck& isCancelled) {
    QStringList texts;
    for (const auto& [index, covers] : sources.pictures) {
        checkpoint(isCancelled);
        try {
            const ReadablePicture readable = readablePicture(sources.elements, index);
            if (readable.picture.isNull()) {
                texts.append(QString());
                continue;
            }
            texts.append(recognizedPlainText(
                uncoveredText(recognize(readable.picture, isCancelled), readable.inPicture(covers))));
        } catch (const TextRecognitionError& error) {
            reading.failure = QString::fromUtf8(error.what());
            return;
        }
    }
    reading.text = texts.join(QLatin1Char('\n'));
}

// Readings run on threads of their own, which the program does not wait for as it ends (Qt waits
// for its shared pool): a reading is stopped then and its answer goes nowhere. Never destroyed, so
// that a reading still under way at the very end finds its threads.
QThreadPool& readingThreads() {
    static QThreadPool* const threads = new QThreadPool;
    return *threads;
}

// Set once the program is ending: an answer that still arrives shows nothing.
std::atomic<bool> readingsStopped = false;

QString unreadableTitle() {
    return QStringLiteral("Couldn\u2019t read text");
}

} // namespace

TextRecognitionCommands::TextRecognitionCommands(CanvasDocument& document, DocumentPrompts& prompts,
                                                 Recognizer recognizer, Clipboard& clipboard, QObject* parent)
    : QObject(parent), m_document(document), m_prompts(prompts), m_recognizer(std::move(recognizer)),
      m_clipboard(clipboard) {}

TextRecognitionCommands::~TextRecognitionCommands() {
    // Readings still under way stop; their answers go nowhere.
    for (const CancelSwitch& cancelled : std::as_const(m_running)) {
        *cancelled = true;
    }
}

quint64 TextRecognitionCommands::beginRecognition() {
    const quint64 id = ++m_lastReading;
    m_running.insert(id, std::make_shared<std::atomic<bool>>(false));
    m_document.setIsRecognizingText(true);
    return id;
}

bool TextRecognitionCommands::endRecognition(quint64 id) {
    const bool current = m_running.remove(id) > 0;
    m_document.setIsRecognizingText(!m_running.isEmpty());
    return current;
}

CancelCheck TextRecognitionCommands::cancelCheck(quint64 id) const {
    return [cancelled = m_running.value(id)] { return cancelled->load(); };
}

void TextRecognitionCommands::cancelReading() {
    if (m_running.isEmpty()) {
        return;
    }
    for (const CancelSwitch& cancelled : std::as_const(m_running)) {
        *cancelled = true;
    }
    m_running.clear();
    m_document.setIsRecognizingText(false);
}

bool TextRecognitionCommands::stopAllReadings(std::chrono::milliseconds limit) {
    readingsStopped = true;
    const QDeadlineTimer deadline(limit);
    const bool enginesStopped = stopTextRecognition(limit);
    return readingThreads().waitForDone(int(deadline.remainingTime())) && enginesStopped;
}

void TextRecognitionCommands::readSelected(std::function<void(const Reading&)> done) {
    const std::optional<CanvasElement> selected = m_document.selectedElement();
    const std::optional<int> index = selected ? m_document.indexOfElement(selected->id) : std::nullopt;
    if (!selected || !selected->isKind(Type::image) || !index) {
        return;
    }
    const quint64 id = beginRecognition();
    QFuture<Reading> future =
        QtConcurrent::run(&readingThreads(), [recognize = m_recognizer, isCancelled = cancelCheck(id),
                                              elements = m_document.elements(), index = *index,
                                              covers = m_document.redactionsOver(selected->id)] {
            Reading reading;
            try {
                checkpoint(isCancelled);
                const ReadablePicture readable = readablePicture(elements, index);
                reading.shown = readable.shown;
                reading.covers = readable.inPicture(covers);
                if (!readable.picture.isNull()) {
                    reading.lines = recognize(readable.picture, isCancelled);
                }
            } catch (const TextRecognitionError& error) {
                reading.failure = QString::fromUtf8(error.what());
            } catch (const ImageEngineCancelled&) {
                reading.cancelled = true;
            }
            return reading;
        });
    whenFinished<Reading>(this, future, [this, id, done](const Reading& reading) {
        if (!endRecognition(id) || reading.cancelled || readingsStopped) {
            return;
        }
        done(reading);
        Q_EMIT finished();
    });
}

void TextRecognitionCommands::copyTextFromSelectedImage() {
    if (!m_document.canRecognizeSelectedImage()) {
        return;
    }
    readSelected([this](const Reading& reading) {
        if (reading.failure) {
            m_prompts.showAlert(unreadableTitle(), *reading.failure);
            return;
        }
        const QString text = recognizedPlainText(uncoveredText(reading.lines, reading.covers));
        if (text.isEmpty()) {
            m_prompts.showInformation(QStringLiteral("No text found"),
                                      QStringLiteral("No words could be read off this screenshot."));
            return;
        }
        ClipboardContent content;
        content.text = text;
        m_clipboard.write(content);
    });
}

void TextRecognitionCommands::autoRedactSelectedImage() {
    if (!m_document.canRecognizeSelectedImage()) {
        return;
    }
    const std::optional<CanvasElement> image = m_document.selectedElement();
    const QUuid imageID = image->id;
    readSelected([this, imageID](const Reading& reading) {
        if (reading.failure) {
            m_prompts.showAlert(unreadableTitle(), *reading.failure);
            return;
        }
        // The blocks go where the words show in the frame, cut at its edges.
        QList<QRectF> rects;
        for (const QRectF& rect : sensitiveTextRects(reading.lines)) {
            if (const QRectF shown = reading.shown ? reading.shown->elementRect(rect) : QRectF();
                !shown.isEmpty()) {
                rects.append(shown);
            }
        }
        if (rects.isEmpty()) {
            m_prompts.showInformation(
                QStringLiteral("Nothing to redact"),
                QStringLiteral("No email addresses, tokens, IP addresses or phone numbers were "
                               "found."));
            return;
        }
        m_document.applyAutoRedaction(rects, imageID);
    });
}

void TextRecognitionCommands::copyAsMarkdown() {
    if (m_document.elements().isEmpty()) {
        return;
    }
    const quint64 id = beginRecognition();
    const quint64 serial = ++m_markdownStarted;
    QFuture<MarkdownReading> future = QtConcurrent::run(
        &readingThreads(),
        [recognize = m_recognizer, isCancelled = cancelCheck(id), sources = markdownSources(m_document),
         settings = m_document.settings(), scale = CanvasDocument::exportScale()] {
            MarkdownReading reading;
            try {
                // Drawn here from the copy taken at the start: a large canvas takes seconds.
                reading.rendered = CanvasDocument::renderScene(sources.elements, settings, scale);
                if (!reading.rendered.isNull()) {
                    readMarkdownSources(reading, sources, recognize, isCancelled);
                }
            } catch (const ImageEngineCancelled&) {
                reading.cancelled = true;
            }
            return reading;
        });
    whenFinished<MarkdownReading>(this, future, [this, id, serial](const MarkdownReading& reading) {
        if (!endRecognition(id) || reading.cancelled || readingsStopped) {
            return;
        }
        if (reading.rendered.isNull()) {
            // A canvas that cannot be drawn copies nothing, and says nothing.
        } else if (reading.failure) {
            m_prompts.showAlert(unreadableTitle(), *reading.failure);
        } else if (serial > m_markdownWritten) {
            // A copy started later that already wrote keeps the clipboard.
            m_markdownWritten = serial;
            ClipboardContent content;
            content.image = reading.rendered;
            content.text = markdownImageLine(reading.text, exportFileName(QDateTime::currentDateTime()));
            m_clipboard.write(content);
        }
        Q_EMIT finished();
    });
}
