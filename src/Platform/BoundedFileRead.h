#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Why a file was not read.
enum class FileReadRefusal {
    missing,
    // A folder, pipe, socket or device: reading one could wait forever or never end.
    notARegularFile,
    tooLarge,
    unreadable,
};

// The whole file, read only while it stays within `maxBytes`: a larger file, or one that grows past
// the limit while it is read, is refused. Only regular files are read (links to them count); a pipe,
// socket or device is refused without waiting, since opening or reading one may block for good.
// None when it is refused, with the reason in `why` when asked.
std::optional<QByteArray> readFileWithin(const QString& path, qint64 maxBytes,
                                         FileReadRefusal* why = nullptr);

// As readFileWithin, but a pipe or device is read too, up to the limit, for a command-line user
// who hands one on purpose (`<(...)`, /dev/stdin). Never for files read by the editor.
std::optional<QByteArray> readFileOrStreamWithin(const QString& path, qint64 maxBytes,
                                                 FileReadRefusal* why = nullptr);

// Whether `path` names a regular file of at most `maxBytes`, told without opening it. Guards
// readers that open files themselves (QSettings) from a pipe or device left at the path.
bool isRegularFileWithin(const QString& path, qint64 maxBytes);
