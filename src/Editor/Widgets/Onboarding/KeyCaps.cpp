#include "Editor/Widgets/Onboarding/KeyCaps.h"

#include "Platform/Widgets/AccessibleValue.h"
#include "Platform/Widgets/TextTint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

constexpr double keyCapHeight = 18;
constexpr double keyCapPadding = 6;
constexpr double keyCapSpacing = 4;

} // namespace

KeyCaps::KeyCaps(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KeyCaps::setKeys(const QStringList& keys) {
    if (keys == m_keys) {
        return;
    }
    m_keys = keys;
    setAccessibleNameQuietly(*this, keys.join(QStringLiteral(", ")));
    updateGeometry();
    update();
}

QFont KeyCaps::capFont() const {
    QFont capped = font();
    capped.setPixelSize(11);
    capped.setWeight(QFont::DemiBold);
    return capped;
}

double KeyCaps::capWidth(const QString& key) const {
    return std::max(keyCapHeight, QFontMetricsF(capFont()).horizontalAdvance(key) + 2 * keyCapPadding);
}

QSize KeyCaps::sizeHint() const {
    double width = 0;
    for (const QString& key : m_keys) {
        width += capWidth(key) + (width > 0 ? keyCapSpacing : 0);
    }
    return QSize(int(std::ceil(width)) + 1, int(keyCapHeight) + 2);
}

void KeyCaps::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(capFont());
    const QColor text = palette().color(QPalette::WindowText);
    const QColor fill = textTint(palette(), 0.07);
    const QColor rim = textTint(palette(), 0.18);
    double x = 0.5;
    const double top = (height() - keyCapHeight) / 2;
    for (const QString& key : m_keys) {
        const QRectF cap(x, top, capWidth(key), keyCapHeight);
        painter.setPen(QPen(rim, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(cap, 4, 4);
        // The lower rim a little darker, as a key's edge.
        painter.setPen(QPen(rim, 1.5));
        painter.drawLine(QPointF(cap.left() + 3, cap.bottom()), QPointF(cap.right() - 3, cap.bottom()));
        painter.setPen(text);
        painter.drawText(cap, Qt::AlignCenter, key);
        x += cap.width() + keyCapSpacing;
    }
}
