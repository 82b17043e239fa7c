/*
 * Makes a thin frame filled with a tint of the text colour, taken from the palette once, when the
 * line is made.
 */
#include "Platform/Widgets/Hairline.h"

#include "Platform/Widgets/TextTint.h"

#include <QFrame>

QFrame* hairline(double textOpacity, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette colours = parent ? parent->palette() : line->palette();
    colours.setColor(QPalette::Window, textTint(colours, textOpacity));
    line->setPalette(colours);
    return line;
}
