#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The toolbar's icons: the desktop's freedesktop icon theme where it has one, otherwise a line
// drawing of our own. `item` is a toolbar item id ("editor.capture") or a tool's ("tool.arrow").
QIcon toolbarIcon(const QString& item);
// Our own drawing of the item, whatever the theme holds.
QIcon drawnToolbarIcon(const QString& item);
// Our own drawing of the item in one colour, `size` pixels square.
QPixmap drawnToolbarPixmap(const QString& item, int size, const QColor& color);
