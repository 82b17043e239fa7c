#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Writes `bytes` to `path`, replacing what is there only once everything is written: a failed or
// interrupted write leaves the old file as it was. A path that names a device or a pipe (/dev/null,
// a FIFO) is written straight, since nothing can be swapped in for it. Returns why it failed, or
// nothing.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);
