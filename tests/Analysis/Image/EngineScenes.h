#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <random>

// Pictures drawn from known shapes, so that what an image engine gives back can be checked pixel
// by pixel.

// A subject (a round head over a rounded body, warm and textured) on a soft cool gradient, every
// pixel with noise; `mask` is the subject as drawn.
struct PhotoScene {
    QImage picture;
    QImage mask;
};

inline PhotoScene photoScene(int width, int height, const QList<QRectF>& bodies = {}) {
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        if (bodies.isEmpty()) {
            painter.drawEllipse(QRectF(width * 0.35, height * 0.2, width * 0.3, height * 0.35));
            painter.drawRoundedRect(QRectF(width * 0.3, height * 0.5, width * 0.4, height * 0.35), 30, 30);
        }
        for (const QRectF& body : bodies) {
            painter.drawRoundedRect(body, 20, 20);
        }
    }
    QImage picture(width, height, QImage::Format_ARGB32);
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 6);
    const auto level = [&](double value) {
        return std::clamp(int(std::lround(value + noise(random))), 0, 255);
    };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const uchar* inside = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const double along = double(x + y) / (width + height);
            double r = 70 + 80 * along, g = 110 + 80 * along, b = 160 + 50 * along;
            if (inside[x]) {
                const double grain = 0.5 + 0.5 * std::sin(x * 0.05) * std::cos(y * 0.07);
                r = 190 + 40 * grain;
                g = 100 + 30 * grain;
                b = 50 + 20 * grain;
            }
            row[x] = qRgb(level(r), level(g), level(b));
        }
    }
    return {picture, mask};
}

// Interface text, a button and a gradient disc, as a screenshot of a window shows them.
inline QImage interfaceScene(int width, int height, bool dark, int textPixels) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(dark ? QColor(30, 30, 34) : QColor(246, 246, 248));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(textPixels);
    painter.setFont(font);
    painter.setPen(dark ? QColor(230, 230, 230) : QColor(25, 25, 28));
    for (int line = 0; line * textPixels * 2 + 40 < height - 60; ++line) {
        painter.drawText(24, 40 + line * textPixels * 2,
                         QStringLiteral("Settings item %1: Display and sound").arg(line));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 122, 255));
    painter.drawRoundedRect(QRectF(width - 160, height - 56, 120, 32), 8, 8);
    QLinearGradient disc(0, 0, 200, 100);
    disc.setColorAt(0, QColor(255, 120, 60));
    disc.setColorAt(1, QColor(80, 40, 200));
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(width - 180, 30, 150, 150));
    return picture;
}
