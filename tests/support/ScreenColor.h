#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>

// The colour the X server's screen shows at a point now, as a screenshot tool would take it: a
// window that is mapped and exposed may still be waiting for its first paint.
inline QColor screenColorAt(QPoint point) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    return screen->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
}
