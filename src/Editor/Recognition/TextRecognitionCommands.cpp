#include "Editor/Recognition/TextRecognitionCommands.h"

#include "Analysis/Text/AutoRedaction.h"
#include "Analysis/Text/MarkdownImageLine.h"
#include "Analysis/Text/TextRecognizer.h"
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/PreferenceDefaults.h"
#include "Document/Element/CroppedPictureCache.h"
#include "Editor/Files/DocumentPrompts.h"
#include "Editor/Recognition/WhenFinished.h"
#include "Platform/Clipboard.h"

#include <QBuffer>
#include <QDateTime>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

using Type = CanvasElementKind::Type;

namespace {

struct Frame {
    QPointF position;
    QSizeF size;
    double rotation = 0;
};

Frame frameOf(const CanvasElement& element) {
    return {element.position, element.size, element.rotation};
}

QImage shownPicture(const CanvasElement& image) {
    return image.cropRect ? cachedCroppedImage(image.kind.image, *image.cropRect) : image.kind.image;
}

QPointF canvasPoint(const Frame& frame, QPointF unit) {
    const double lx = unit.x() * frame.size.width() - frame.size.width() / 2;
    const double ly = unit.y() * frame.size.height() - frame.size.height() / 2;
    return {frame.position.x() + lx * std::cos(frame.rotation) - ly * std::sin(frame.rotation),
            frame.position.y() + lx * std::sin(frame.rotation) + ly * std::cos(frame.rotation)};
}

bool covers(const Frame& frame, QPointF point) {
    const QPointF d = point - frame.position;
    const double x = d.x() * std::cos(-frame.rotation) - d.y() * std::sin(-frame.rotation);
    const double y = d.x() * std::sin(-frame.rotation) + d.y() * std::cos(-frame.rotation);
    return std::abs(x) <= frame.size.width() / 2 && std::abs(y) <= frame.size.height() / 2;
}

// One picture of the canvas as a Markdown copy reads it: what it shows, where, and the
// redactions drawn over it.
struct MarkdownSource {
    QImage picture;
    Frame frame;
    QList<Frame> redactionsAbove;
};

QList<MarkdownSource> markdownSources(const QList<CanvasElement>& elements) {
    QList<MarkdownSource> sources;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const CanvasElement& element = elements.at(i);
        if (!element.isKind(Type::image) || element.isHidden) {
            continue;
        }
        MarkdownSource source{shownPicture(element), frameOf(element), {}};
        for (qsizetype j = i + 1; j < elements.size(); ++j) {
            if (elements.at(j).isKind(Type::blur) && !elements.at(j).isHidden) {
                source.redactionsAbove.append(frameOf(elements.at(j)));
            }
        }
        sources.append(source);
    }
    return sources;
}

QString shownText(const MarkdownSource& source, const TextRecognitionCommands::Recognizer& recognize) {
    QList<RecognizedText> lines;
    try {
        lines = recognize(source.picture);
    } catch (const TextRecognitionError&) {
        return {};
    }
    QList<RecognizedText> shown;
    for (const RecognizedText& line : lines) {
        const QPointF centre = canvasPoint(source.frame, line.box.center());
        const bool hidden = std::any_of(source.redactionsAbove.cbegin(), source.redactionsAbove.cend(),
                                        [&](const Frame& redaction) { return covers(redaction, centre); });
        if (!hidden) {
            shown.append(line);
        }
    }
    return recognizedPlainText(shown);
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
    return shownPicture(*selected);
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
    const QList<MarkdownSource> sources = markdownSources(m_document.elements());
    beginRecognition();
    const quint64 serial = ++m_markdownStarted;
    const Recognizer recognize = m_recognizer;
    QFuture<QString> future = QtConcurrent::run([recognize, sources] {
        QStringList texts;
        for (const MarkdownSource& source : sources) {
            texts.append(shownText(source, recognize));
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
