/*
 * Draws key texts as small rounded caps and lines them up in a row. A cap works out its size from
 * its font and text and is fixed at it, so the row's layout only has to place the caps.
 */
#include "Settings/Widgets/KeyCombo.h"

#include "Platform/Widgets/TextTint.h"
#include "Settings/Widgets/ShortcutGlyphs.h"
#include "Settings/Widgets/ShortcutViewText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

KeyCap::KeyCap(QString key, QWidget* parent) : QWidget(parent), m_key(std::move(key)) {
    setFont(shortcutViewFont(*this, 11, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The argument was moved from in the initialiser list, so the member is read here.
    setAccessibleName(m_key);
}

QSize KeyCap::sizeHint() const {
    const QFontMetrics metrics(font());
    // A text 8 wide needs 20 and is raised to 22; one 30 wide gets 42, with 6 free on each side.
    return QSize(qMax(22, metrics.horizontalAdvance(m_key) + 12), metrics.height() + 6);
}

void KeyCap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The inset is half the 0.5 pen, so the outline is not cut off at the widget's edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
    painter.fillPath(shape, textTint(palette(), 0.08));
    painter.setPen(QPen(textTint(palette(), 0.1), 0.5));
    painter.drawPath(shape);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, m_key);
}

KeyCombo::KeyCombo(const QStringList& keys, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            row->addWidget(
                shortcutViewLabel(QStringLiteral("or"), 9, QFont::Normal, tertiaryTextColor(*this), this));
        }
        row->addWidget(new KeyCap(keys.at(i), this));
    }
}
