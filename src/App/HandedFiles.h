#pragma once

#include <QStringList>

// Files handed to the running program by a later start or by the desktop (D-Bus Open), as
// addresses. What arrives is outside input: only local regular files are taken, and only canvas
// files and pictures within the input limits, so a pipe, a device or a huge file never reaches
// the editor.
namespace HandedFiles {

// The paths, in order, that Vistrola opens: absolute paths of regular files that are canvas files
// or pictures it can decode, within the size limits.
QStringList readable(const QStringList& paths);
// The same for addresses: local "file:" addresses only.
QStringList readableAddresses(const QStringList& addresses);

} // namespace HandedFiles
