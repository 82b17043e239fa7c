#pragma once

#include <QStringList>

// Files handed to the running program by a later start or by the desktop (D-Bus Open), as
// addresses. What arrives is outside input: only local regular files are taken, and only canvas
// files and pictures within the input limits, so a pipe, a device or a huge file never reaches
// the editor.
namespace HandedFiles {

// The paths, in order, that Vistrola opens: absolute paths of regular files that are canvas files
// or read as pictures by their header, within the size limits.
QStringList readable(const QStringList& paths);
// The same for addresses: local "file:" addresses only.
QStringList readableAddresses(const QStringList& addresses);

// Whether anything of `readable` opens: a canvas file, or a picture that decodes whole or in part.
// A header that reads says little (a picture cut short, or one of 60000 x 60000 pixels, has one),
// so pictures are decoded within the input limits, one after another until one gives a picture.
bool opensAny(const QStringList& readable);

} // namespace HandedFiles
