#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What a write does with whatever already stands at the path.
enum class AtomicWriteTarget {
    // A link is followed and its target replaced; a path that names a device or a pipe
    // (/dev/stdout, a FIFO) is written straight, since nothing can be swapped in for it. For
    // command-line output.
    followLinksWriteStreams,
    // A link is followed and its target replaced; a device or pipe is refused, since writing one
    // may wait for good. For files a person chose in the editor.
    followLinksRefuseStreams,
    // The entry itself is replaced by the new file, whatever it is (a link is never written
    // through). For the program's private files, which nobody else should have put there.
    replaceEntry,
};

// Writes `bytes` to `path`, replacing what is there only once everything is written: a failed or
// interrupted write leaves the old file as it was. Returns why it failed, or nothing.
std::optional<QString>
writeFileAtomically(const QString& path, const QByteArray& bytes,
                    AtomicWriteTarget target = AtomicWriteTarget::followLinksWriteStreams);
// The same for bytes in pieces, written one after another: a file of hundreds of megabytes need
// not be gathered in memory first.
std::optional<QString>
writeFileAtomically(const QString& path, const QList<QByteArray>& pieces,
                    AtomicWriteTarget target = AtomicWriteTarget::followLinksWriteStreams);
