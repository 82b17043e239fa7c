#include "Platform/Widgets/WindowCloseKeys.h"

#include <QShortcut>
#include <QWidget>

void closeWithCloseKeys(QWidget& window) {
    // Every key the desktop names for Close (Ctrl+W, Ctrl+F4), and Escape.
    for (auto* close :
         {new QShortcut(QKeySequence::Close, &window), new QShortcut(Qt::Key_Escape, &window)}) {
        QObject::connect(close, &QShortcut::activated, &window, &QWidget::close);
    }
}
