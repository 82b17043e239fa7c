/*
 * Derives faded text colours from a palette.
 */
#include "Platform/Widgets/TextTint.h"

#include <QPalette>
#include <QWidget>

QColor textTint(const QPalette& palette, double opacity) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

void fadeText(QWidget& widget, double opacity) {
    QPalette faded = widget.palette();
    // The alpha is replaced, not multiplied: fading to 0.5 twice still gives 0.5.
    faded.setColor(QPalette::WindowText, textTint(faded, opacity));
    widget.setPalette(faded);
}
