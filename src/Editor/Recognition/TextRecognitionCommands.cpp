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

#include <QBuffer>
#include <QDateTime>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

using Type = CanvasElementKind::Type;

namespace {

// One picture of the canvas as a Markdown copy reads it: what it shows with the redactions over it
// blacked out, and those redactions in its own unit space, so that a word they only touch is left
// out too.
struct MarkdownSource {
    QImage picture;
    QList<QPolygonF> covers;
};

QList<MarkdownSource> markdownSources(const CanvasDocument& document) {
    QList<MarkdownSource> sources;
    const QList<CanvasElement>& elements = document.elements();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements.at(i).isKind(Type::image) && !elements.at(i).isHidden) {
            sources.append({readablePicture(elements, i), document.redactionsOver(elements.at(i).id)});
        }
    }
    return sources;
}

struct MarkdownReading {
    QString text;
    std::optional<QString> failure;
};

// The text a person can read off the canvas's pictures; a picture that cannot be read at all makes
// the whole reading fail, so that its text is never taken for none.
MarkdownReading readMarkdownSources(const QList<MarkdownSource>& sources,
                                    const TextRecognitionCommands::Recognizer& recognize) {
    MarkdownReading reading;
    QStringList texts;
    for (const MarkdownSource& source : sources) {
        try {
            texts.append(recognizedPlainText(uncoveredText(recognize(source.picture), source.covers)));
        } catch (const TextRecognitionError& error) {
            reading.failure = QString::fromUtf8(error.what());
            return reading;
        }
    }
    reading.text = texts.join(QLatin1Char('\n'));
    return reading;
}

QString unreadableTitle() {
    return QStringLiteral("Couldn\u2019t read text");
}

} // namespace

TextRecognitionCommands::TextRecognitionCommands(CanvasDocument& document, DocumentPrompts& prompts,
                                                 Recognizer recognizer, Clipboard& clipboard, QObject* parent)
    : QObject(parent), m_document(document), m_prompts(prompts), m_recognizer(std::move(recognizer)),
      m_clipboard(clipboard) {}

void TextRecognitionCommands::startAhead() const {
    if (m_startAhead) {
        m_startAhead();
    }
}

void TextRecognitionCommands::beginRecognition() {
    ++m_running;
    m_document.setIsRecognizingText(true);
}

void TextRecognitionCommands::endRecognition() {
    m_running = std::max(0, m_running - 1);
    m_document.setIsRecognizingText(m_running > 0);
}

std::optional<QImage> TextRecognitionCommands::selectedPicture() const {
    const std::optional<CanvasElement> selected = m_document.selectedElement();
    if (!selected || !selected->isKind(Type::image)) {
        return std::nullopt;
    }
    const QList<CanvasElement>& elements = m_document.elements();
    const auto at = std::find_if(elements.cbegin(), elements.cend(),
                                 [&](const CanvasElement& e) { return e.id == selected->id; });
    if (at == elements.cend()) {
        return std::nullopt;
    }
    return readablePicture(elements, at - elements.cbegin());
}

void TextRecognitionCommands::readSelected(std::function<void(const Reading&)> done) {
    startAhead();
    const std::optional<QImage> picture = selectedPicture();
    if (!picture) {
        return;
    }
    beginRecognition();
    const Recognizer recognize = m_recognizer;
    QFuture<Reading> future =
        QtConcurrent::run([recognize, picture = *picture,
                           covers = m_document.redactionsOver(m_document.selectedElement()->id)] {
            Reading reading;
            reading.covers = covers;
            try {
                reading.lines = recognize(picture);
            } catch (const TextRecognitionError& error) {
                reading.failure = QString::fromUtf8(error.what());
            }
            return reading;
        });
    whenFinished<Reading>(this, future, [this, done](const Reading& reading) {
        endRecognition();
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
        const QList<QRectF> rects = sensitiveTextRects(reading.lines);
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
    startAhead();
    const QImage rendered = m_document.renderImage();
    if (rendered.isNull()) {
        return;
    }
    const QList<MarkdownSource> sources = markdownSources(m_document);
    beginRecognition();
    const quint64 serial = ++m_markdownStarted;
    const Recognizer recognize = m_recognizer;
    QFuture<MarkdownReading> future =
        QtConcurrent::run([recognize, sources] { return readMarkdownSources(sources, recognize); });
    whenFinished<MarkdownReading>(this, future, [this, rendered, serial](const MarkdownReading& reading) {
        if (reading.failure) {
            m_prompts.showAlert(unreadableTitle(), *reading.failure);
        } else if (serial > m_markdownWritten) {
            // A copy started later that already wrote keeps the clipboard.
            m_markdownWritten = serial;
            ClipboardContent content;
            content.image = rendered;
            content.text = markdownImageLine(reading.text, exportFileName(QDateTime::currentDateTime()));
            m_clipboard.write(content);
        }
        endRecognition();
        Q_EMIT finished();
    });
}
