#include "Editor/Widgets/Window/WindowConfigurator.h"

#include "Editor/Widgets/Window/KeyMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

WindowConfigurator::WindowConfigurator(QWidget& window) : QObject(&window), m_window(&window) {
    window.setMinimumSize(window.minimumSize().expandedTo(QSize(1040, 680)));
    window.installEventFilter(this);
}

bool WindowConfigurator::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) {
        return false;
    }
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        // After the show has settled, so that nothing starts with the focus.
        QTimer::singleShot(0, this, [this] {
            if (m_window && m_window->focusWidget()) {
                m_window->focusWidget()->clearFocus();
            }
        });
    } else if (event->type() == QEvent::WindowActivate) {
        // A click into text (or into something inside a text) keeps its focus there.
        if (QApplication::mouseButtons() != Qt::NoButton) {
            for (QWidget* hit = QApplication::widgetAt(QCursor::pos()); hit; hit = hit->parentWidget()) {
                if (KeyMonitor::takesText(hit)) {
                    return false;
                }
            }
        }
        QTimer::singleShot(0, this, &WindowConfigurator::dropFieldFocus);
    }
    return false;
}

void WindowConfigurator::dropFieldFocus() {
    if (!m_window) {
        return;
    }
    QWidget* focus = m_window->focusWidget();
    // Single-line fields only: a multi-line text keeps the focus.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)) {
        focus->clearFocus();
    }
}
