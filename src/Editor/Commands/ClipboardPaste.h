#pragma once

#include "Document/Document/PasteContent.h"

#include <QObject>
#include <deque>
#include <optional>

class CanvasDocument;

// The canvas's Paste: the clipboard is read when asked, and copied elements of a large copy are read
// back from their bytes on a worker thread, so that the window answers while twenty thousand of them
// arrive. Pastes land on the canvas in the order they were asked, each as the document's own paste.
class ClipboardPaste : public QObject {
    Q_OBJECT

public:
    // Copies of fewer bytes than `workerBytes` are read at once, on the GUI thread, as is anything
    // else the clipboard holds (a picture or text of another program).
    static constexpr qsizetype defaultWorkerBytes = 64 * 1024;

    explicit ClipboardPaste(CanvasDocument& document, QObject* parent = nullptr,
                            qsizetype workerBytes = defaultWorkerBytes);

    void paste();
    // Pastes asked for that have not landed yet.
    int pending() const { return int(m_waiting.size()); }

Q_SIGNALS:
    // The last pending paste has landed.
    void settled();

private:
    struct Waiting {
        quint64 ticket = 0;
        std::optional<PasteContent> content;
    };

    void arrived(quint64 ticket, PasteContent content);
    void landReady();

    CanvasDocument& m_document;
    qsizetype m_workerBytes;
    quint64 m_nextTicket = 0;
    std::deque<Waiting> m_waiting;
};
