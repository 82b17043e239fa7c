#include "Settings/Widgets/ShortcutViewText.h"

#include <QLabel>

QFont shortcutViewFont(const QWidget& widget, qreal size, QFont::Weight weight) {
    QFont font = widget.font();
    // Three quarters of a point per pixel at 96 dots per inch, one more for the Linux fonts, which
    // read smaller than the sizes these views were laid out for.
    font.setPointSizeF(size * 0.75 + 1.0);
    font.setWeight(weight);
    return font;
}

QLabel* shortcutViewLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& color,
                          QWidget* parent, bool wrap) {
    auto* label = new QLabel(text, parent);
    label->setFont(shortcutViewFont(*parent, size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    return label;
}
