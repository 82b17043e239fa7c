#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

// Interface text drawn with Qt, and the bounds of its ink, for the text recognition tests.

inline const QColor drawnPaper(0xFA, 0xFA, 0xFA);
inline const QColor drawnPanel(0x20, 0x21, 0x24);

inline QFont interfaceFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

// The bounds of the pixels in `area` that differ from `background`.
inline QRect inkBounds(const QImage& picture, const QRect& area, const QColor& background) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) > 120) {
                bounds = bounds.united(QRect(x, y, 1, 1));
            }
        }
    }
    return bounds;
}

// Two lines as an interface shows them: dark text on a light window, then light text on a dark
// panel, the second holding an e-mail address whose glyphs are measured on their own.
struct TwoLines {
    QImage picture;
    QRect firstInk, secondInk, addressInk;
};

inline TwoLines twoLines() {
    const QSize size(760, 160);
    const QString label = QStringLiteral("Reply to ");
    const QString address = QStringLiteral("alice@example.com");
    const QFont font = interfaceFont(24);
    const int labelWidth = QFontMetrics(font).horizontalAdvance(label);

    TwoLines lines;
    lines.picture = QImage(size, QImage::Format_RGB32);
    lines.picture.fill(drawnPaper);
    QPainter painter(&lines.picture);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x21, 0x24));
    painter.drawText(QPoint(40, 50), QStringLiteral("Sign in to continue"));
    painter.fillRect(QRect(0, 80, size.width(), 80), drawnPanel);
    painter.setPen(QColor(0xE8, 0xEA, 0xED));
    painter.drawText(QPoint(40, 130), label + address);
    painter.end();

    QImage alone(size, QImage::Format_RGB32);
    alone.fill(drawnPanel);
    QPainter addressPainter(&alone);
    addressPainter.setFont(font);
    addressPainter.setPen(QColor(0xE8, 0xEA, 0xED));
    addressPainter.drawText(QPoint(40 + labelWidth, 130), address);
    addressPainter.end();

    lines.firstInk = inkBounds(lines.picture, QRect(0, 0, size.width(), 80), drawnPaper);
    lines.secondInk = inkBounds(lines.picture, QRect(0, 80, size.width(), 80), drawnPanel);
    lines.addressInk = inkBounds(alone, alone.rect(), drawnPanel);
    return lines;
}

// One line of dark interface text on a light window whose end is an e-mail address.
struct SentenceWithAddress {
    QImage picture;
    QString address;
};

inline SentenceWithAddress sentenceWithAddress() {
    SentenceWithAddress drawn;
    drawn.address = QStringLiteral("ann@ex.io");
    drawn.picture = QImage(QSize(720, 70), QImage::Format_RGB32);
    drawn.picture.fill(drawnPaper);
    QPainter painter(&drawn.picture);
    painter.setFont(interfaceFont(22));
    painter.setPen(QColor(0x20, 0x21, 0x24));
    painter.drawText(QPoint(20, 45),
                     QStringLiteral("Please send every billing question to ") + drawn.address);
    return drawn;
}

// A photo-like picture: patches of colour around `base` blended smoothly into each other, with
// grain of `grain` grey levels either way on every pixel, the same for the same seed.
inline QImage grainyPhoto(QSize size, QColor base, int grain, unsigned seed = 1) {
    unsigned state = seed;
    const auto random = [&state](int spread) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 16) % unsigned(2 * spread + 1)) - spread;
    };
    QImage patches(size.width() / 24 + 2, size.height() / 24 + 2, QImage::Format_RGB32);
    for (int y = 0; y < patches.height(); ++y) {
        for (int x = 0; x < patches.width(); ++x) {
            const int light = random(60);
            patches.setPixel(x, y,
                             qRgb(std::clamp(base.red() + light + random(20), 0, 255),
                                  std::clamp(base.green() + light, 0, 255),
                                  std::clamp(base.blue() + light + random(20), 0, 255)));
        }
    }
    QImage photo = patches.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = random(grain);
            row[x] =
                qRgb(std::clamp(qRed(row[x]) + noise, 0, 255), std::clamp(qGreen(row[x]) + noise, 0, 255),
                     std::clamp(qBlue(row[x]) + noise, 0, 255));
        }
    }
    return photo;
}
