#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// How many pixels of `icon`, drawn `side` pixels square, are not transparent: none means a menu
// shows an empty space where the icon should be.
inline int inkedPixels(const QIcon& icon, int side = 16) {
    const QImage drawn = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            inked += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return inked;
}

// For the life of one test, the desktop has no icon theme, as a bare window manager has none.
class WithoutIconTheme {
public:
    WithoutIconTheme() : m_theme(QIcon::themeName()), m_fallback(QIcon::fallbackThemeName()) {
        QIcon::setThemeName(QStringLiteral("vistrola-no-such-theme"));
        QIcon::setFallbackThemeName(QStringLiteral("vistrola-no-such-theme"));
    }
    ~WithoutIconTheme() {
        QIcon::setThemeName(m_theme);
        QIcon::setFallbackThemeName(m_fallback);
    }

private:
    QString m_theme;
    QString m_fallback;
};
