#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Input files of the commands. Paths are taken as given: relative to the current folder, with no
// "~" expanded (a "-" is a file named "-").

// The whole file, or CLIError::unreadable naming its absolute path. Files larger than a canvas file
// may be are refused with a failure naming the limit.
QByteArray readInputFile(const QString& path);

class PictureDecodeBudget;

// A picture file decoded under the picture limits, its pixels taken from `budget` (shared by the
// pictures of one command), with its point size from its resolution; throws CLIError::unreadable
// when it is no picture or too large, and a failure naming the limit when the budget is spent. A
// damaged picture is taken as far as it could be read, with a warning on standard error, or
// refused when nothing usable was read.
QImage readPictureFile(const QString& path, PictureDecodeBudget& budget);
