#include "Editor/Commands/ClipboardPaste.h"

#include "Document/Document/CanvasDocument.h"
#include "Platform/WorkerThreads.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <utility>

ClipboardPaste::ClipboardPaste(CanvasDocument& document, QObject* parent, qsizetype workerBytes)
    : QObject(parent), m_document(document), m_workerBytes(workerBytes) {}

void ClipboardPaste::paste() {
    ClipboardContent content = Clipboard::shared().read();
    const quint64 ticket = m_nextTicket++;
    if (content.elements.isEmpty() || content.elements.size() < m_workerBytes) {
        m_waiting.push_back({ticket, readPasteContent(std::move(content))});
        landReady();
        return;
    }
    m_waiting.push_back({ticket, std::nullopt});
    QPointer<ClipboardPaste> self(this);
    workerThreads().start([self, ticket, content = std::move(content)]() mutable {
        PasteContent read = readPasteContent(std::move(content));
        // Back on the GUI thread, where the window may be gone by now.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, read = std::move(read)]() mutable {
                if (self) {
                    self->arrived(ticket, std::move(read));
                }
            },
            Qt::QueuedConnection);
    });
}

void ClipboardPaste::arrived(quint64 ticket, PasteContent content) {
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                      [ticket](const Waiting& each) { return each.ticket == ticket; });
    if (waiting != m_waiting.end()) {
        waiting->content = std::move(content);
        landReady();
    }
}

void ClipboardPaste::landReady() {
    // A paste read sooner than one asked before it waits for that one.
    while (!m_waiting.empty() && m_waiting.front().content) {
        PasteContent content = std::move(*m_waiting.front().content);
        m_waiting.pop_front();
        // Moved on, so that the copies move onto the canvas rather than being copied once more.
        m_document.paste(std::move(content));
        if (m_waiting.empty()) {
            Q_EMIT settled();
        }
    }
}
