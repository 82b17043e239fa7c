#pragma once

#include <QImage>
#include <QString>

class QWidget;

// Drags `file` out of the program as a file (a URL list), showing a preview of `picture` centred
// on the pointer; returns once the drag has ended, with the drop's action (Qt::IgnoreAction when
// nothing took it).
Qt::DropAction dragFileOut(QWidget* source, const QString& file, const QImage& picture);
