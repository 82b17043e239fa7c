#include "Editor/Recognition/TextRecognitionCommands.h"

#include "Analysis/Text/AutoRedaction.h"
#include "Analysis/Text/MarkdownImageLine.h"
#include "Analysis/Text/TextRecognizer.h"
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

// The pictures a Markdown copy reads: every shown picture, bottom to top, as it can be read.
QList<QImage> markdownSources(const QList<CanvasElement>& elements) {
    QList<QImage> sources;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (elements.at(i).isKind(Type::image) && !elements.at(i).isHidden) {
            sources.append(readablePicture(elements, i));
        }
    }
    return sources;
}

QString readText(const QImage& picture, const TextRecognitionCommands::Recognizer& recognize) {
    try {
        return recognizedPlainText(recognize(picture));
    } catch (const TextRecognitionError&) {
        return {};
    }
}

} // namespace

TextRecognitionCommands::TextRecognitionCommands(CanvasDocument& document, DocumentPrompts& prompts,
                                                 Recognizer recognizer, Clipboard& clipboard, QObject* parent)
    : QObject(parent), m_document(document), m_prompts(prompts), m_recognizer(std::move(recognizer)),
      m_clipboard(clipboard) {}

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
    const std::optional<QImage> picture = selectedPicture();
    if (!picture) {
        return;
    }
    beginRecognition();
    const Recognizer recognize = m_recognizer;
    QFuture<Reading> future = QtConcurrent::run([recognize, picture = *picture] {
        Reading reading;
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
            m_prompts.showAlert(QStringLiteral("Couldn\u2019t read text"), *reading.failure);
            return;
        }
        const QString text = recognizedPlainText(reading.lines);
        if (text.isEmpty()) {
            m_prompts.showAlert(QStringLiteral("No text found"),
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
            m_prompts.showAlert(QStringLiteral("Couldn\u2019t read text"), *reading.failure);
            return;
        }
        const QList<QRectF> rects = sensitiveTextRects(reading.lines);
        if (rects.isEmpty()) {
            m_prompts.showAlert(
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
    const QImage rendered = m_document.renderImage();
    if (rendered.isNull()) {
        return;
    }
    const QList<QImage> sources = markdownSources(m_document.elements());
    beginRecognition();
    const quint64 serial = ++m_markdownStarted;
    const Recognizer recognize = m_recognizer;
    QFuture<QString> future = QtConcurrent::run([recognize, sources] {
        QStringList texts;
        for (const QImage& source : sources) {
            texts.append(readText(source, recognize));
        }
        return texts.join(QLatin1Char('\n'));
    });
    whenFinished<QString>(this, future, [this, rendered, serial](const QString& text) {
        // A copy started later that already wrote keeps the clipboard.
        if (serial > m_markdownWritten) {
            m_markdownWritten = serial;
            ClipboardContent content;
            content.image = rendered;
            content.text = markdownImageLine(text, exportFileName(QDateTime::currentDateTime()));
            m_clipboard.write(content);
        }
        endRecognition();
        Q_EMIT finished();
    });
}
