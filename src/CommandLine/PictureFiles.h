#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Input files of the commands. Paths are taken as given: relative to the current folder, with no
// "~" expanded (a "-" is a file named "-").

// The whole file, or CLIError::unreadable naming its absolute path. Files larger than a canvas file
// may be are refused with a failure naming the limit.
QByteArray readInputFile(const QString& path);

class PictureDecodeBudget;

// Picture files decoded under the picture limits, in the order given, their pixels taken from
// `budget` (shared by the pictures of one command) one picture after another, with their point
// sizes from their resolutions. Several decode at once, one a core. The first file in order that
// fails ends the reading: CLIError::unreadable when it is no picture or too large, a failure naming
// the limit when the budget is spent. A damaged picture is taken as far as it could be read, with a
// warning on standard error (in order, for the files before a failing one), or refused when
// nothing usable was read.
QList<QImage> readPictureFiles(const QStringList& paths, PictureDecodeBudget& budget);
