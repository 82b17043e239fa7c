#pragma once

#include "Document/File/CanvasFile.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

// Encodes and writes recovery files on a worker thread, one at a time, so that an autosave of a
// large canvas costs the GUI thread only the snapshot it hands over (values shared, not copied).
//
// - A write handed over while another waits replaces the waiting one: only the newest state is
//   written. One already under way finishes first, so the file never goes back to an older state.
// - `settle` drops the waiting write and waits for the one under way: the caller may then touch the
//   recovery file itself (write it now, delete it, move it) without a late write undoing that.
// - Each finished write is announced on the GUI thread, unless `settle` or a newer write came after
//   it was handed over: its news would be stale.
class SessionWriter : public QObject {
    Q_OBJECT

public:
    explicit SessionWriter(QObject* parent = nullptr);
    // Writes what still waits, here, and waits for the write under way: nothing handed over is lost.
    ~SessionWriter() override;
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    // Queues `file` to be written to `path`; `source` comes back with the news of the write.
    void write(const QString& path, const CanvasFile& file, const std::optional<QUrl>& source);
    void settle();
    // Writes what still waits, here, then as `settle`.
    void flush();
    // A write waits, is under way, or its news is not yet delivered.
    bool isBusy() const;

Q_SIGNALS:
    void written(const std::optional<QUrl>& source);
    void failed(const QString& message);

private:
    struct Shared;
    void deliver(quint64 generation, const std::optional<QUrl>& source, const std::optional<QString>& error);

    std::unique_ptr<Shared> m_shared;
};
