/*
 * Derives the inspector's colours and fonts and draws its button. Tints go through inspectorTint
 * and fonts through inspectorFont, so a change to either reaches the header, the caption and the
 * button together. The labels get their colour once, worked out from the palette they have at that
 * moment, while the button reads its palette again at each paint.
 */
#include "Inspector/Widgets/InspectorStyle.h"

#include "Platform/Widgets/TextTint.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

QColor inspectorTint(const QPalette& palette, double opacity) {
    return textTint(palette, opacity);
}

QColor inspectorSecondaryText(const QPalette& palette) {
    return inspectorTint(palette, 0.6);
}

QColor inspectorTertiaryText(const QPalette& palette) {
    return inspectorTint(palette, 0.42);
}

QFont inspectorFont(double points, QFont::Weight weight, bool monospaced) {
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// The layout comes back without a parent, and so does the caption in it: the caller has to add the
// layout to one of its own, which then takes over both labels.
QHBoxLayout* inspectorValueHeader(const QString& title, QLabel* value) {
    auto* header = new QHBoxLayout;
    auto* caption = new QLabel(title);
    caption->setFont(inspectorFont(11, QFont::Medium));
    caption->setTextFormat(Qt::PlainText);
    value->setFont(inspectorFont(10, QFont::Normal, true));
    QPalette secondary = value->palette();
    secondary.setColor(QPalette::WindowText, inspectorSecondaryText(secondary));
    value->setPalette(secondary);
    header->addWidget(caption);
    header->addStretch(1);
    header->addWidget(value);
    return header;
}

InspectorLabel::InspectorLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    QFont font = inspectorFont(9, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, inspectorTertiaryText(colours));
    setPalette(colours);
    setCaption(text);
}

void InspectorLabel::setCaption(const QString& text) {
    // text() returns the upper-cased form afterwards, not the string passed in.
    setText(text.toUpper());
}

InspectorButton::InspectorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFont(inspectorFont(10.5, QFont::DemiBold));
    setFixedHeight(27);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// The style draws nothing of this button, so the focus outline, the disabled ink and the icon show
// only because they are painted here.
void InspectorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(plate, inspectorTint(palette(), plateOpacity()));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawPath(plate);
    }
    const QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QSize iconSize(12, 12);
    const QString label = text();
    const QFontMetrics metrics(font());
    const int textWidth = label.isEmpty() ? 0 : metrics.horizontalAdvance(label);
    const bool withIcon = !icon().isNull();
    const int gap = withIcon && textWidth > 0 ? 6 : 0;
    const int total = (withIcon ? iconSize.width() : 0) + gap + textWidth;
    // Icon, gap and label are centred as one block. At a width of 200 with a label 60 wide, the
    // block is 12 + 6 + 60 = 78, the icon starts at 61 and the label at 79.
    int x = (width() - total) / 2;
    if (withIcon) {
        icon().paint(&painter, QRect(QPoint(x, (height() - iconSize.height()) / 2), iconSize));
        x += iconSize.width() + gap;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
}
