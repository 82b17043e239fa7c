#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The whole file, read only while it stays within `maxBytes`: a larger file, or one that grows past
// the limit while it is read (a pipe), is refused. None when it cannot be opened or read.
std::optional<QByteArray> readFileWithin(const QString& path, qint64 maxBytes);
