/*
 * Supplies a QIcon whose pixmaps come from a drawing function. Qt calls the engine's paint, which
 * asks pixmap for a square in device pixels; pixmap returns a kept one or runs the drawing and
 * keeps the result. The colour is settled before the lookup, because it is part of the cache key.
 */
#include "Platform/Widgets/DrawnIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace {

class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(IconDrawing drawing, std::optional<QColor> color)
        : m_drawing(std::move(drawing)), m_color(color) {}

    // The copy starts with an empty cache and draws its pixmaps again as needed.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_drawing, m_color); }

    QString key() const override { return QStringLiteral("vistrola.drawn"); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The shorter side wins, so a request for 32 by 20 yields 20 by 20.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0) {
            return {};
        }
        const QColor color = colorFor(mode);
        // With the colour in the key, a palette change leads to a fresh drawing instead of a
        // pixmap in the old colour.
        const QString cacheKey = QStringLiteral("%1:%2:%3").arg(side).arg(int(mode)).arg(color.rgba());
        if (const auto kept = m_pixmaps.constFind(cacheKey); kept != m_pixmaps.cend()) {
            return *kept;
        }
        QPixmap drawn(side, side);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            m_drawing(painter, side, color);
        }
        // Kinds a colour of their own does not cover come from the style, as for any other icon.
        if (mode == QIcon::Selected || (m_color && mode == QIcon::Disabled)) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        m_pixmaps.insert(cacheKey, drawn);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const double scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        // On a screen with ratio 2, a 16 by 16 rect asks for 32 pixels, which the ratio set below
        // shows at 16 again. Setting it detaches this copy, so the cached pixmap keeps its ratio
        // of 1.
        QPixmap shown = pixmap(rect.size() * scale, mode, state);
        shown.setDevicePixelRatio(scale);
        const QSizeF shownSize = shown.deviceIndependentSize();
        // Centres the square in a longer rect: 16 wide in 24 starts 4 to the right.
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - shownSize.width()) / 2,
                                    rect.y() + (rect.height() - shownSize.height()) / 2),
                            shown);
    }

private:
    QColor colorFor(QIcon::Mode mode) const {
        if (m_color) {
            return *m_color;
        }
        const QPalette palette = QApplication::palette();
        return palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                             QPalette::ButtonText);
    }

    IconDrawing m_drawing;
    std::optional<QColor> m_color;
    QHash<QString, QPixmap> m_pixmaps;
};

} // namespace

QIcon drawnIcon(IconDrawing drawing, std::optional<QColor> color) {
    return QIcon(new DrawnIconEngine(std::move(drawing), color));
}
