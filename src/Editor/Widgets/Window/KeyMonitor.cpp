/*
 * Watches the whole application's events so that a handler is asked about one window's keys before
 * shortcuts and widgets get them. Qt sends ShortcutOverride ahead of the KeyPress for the same
 * key; the handler is asked at the first, its answer waits in m_asked, and the matching press uses
 * that answer, so one keystroke does not run the handler twice.
 */
#include "Editor/Widgets/Window/KeyMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

KeyMonitor::KeyMonitor(QWidget& window, Handler handler, QObject* parent)
    : QObject(parent), m_window(&window), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyMonitor::~KeyMonitor() {
    // The application object may already be gone when the monitor is destroyed during shutdown.
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

bool KeyMonitor::takesText(const QWidget* widget) {
    if (!widget) {
        return false;
    }
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) {
        return true;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->isEditable();
    }
    // Catches custom widgets that accept composed text without deriving from a Qt text class.
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool KeyMonitor::offered(QObject* watched) const {
    if (!m_window || !m_handler || !watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<QWidget*>(watched);
    // Only keys of this window; the receiver of a key event is the widget with the focus.
    return widget->window() == m_window && !takesText(widget) && !takesText(QApplication::focusWidget());
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !offered(watched)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const Asked asked{key->key(), key->nativeScanCode(), int(key->modifiers()), false};
    if (type == QEvent::ShortcutOverride) {
        // Asked before the menus' shortcuts: a key the editor takes overrides them, and its press
        // that follows is swallowed.
        const QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                              key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                              key->isAutoRepeat(), key->count());
        m_asked = asked;
        m_asked->taken = m_handler(press);
        if (m_asked->taken) {
            // Accepting tells Qt to skip the shortcut and deliver the key as an ordinary press.
            key->accept();
            return true;
        }
        return false;
    }
    if (m_asked && m_asked->key == asked.key && m_asked->scanCode == asked.scanCode &&
        m_asked->modifiers == asked.modifiers) {
        const bool taken = m_asked->taken;
        // An answer serves one press only; an auto-repeated key is asked about afresh.
        m_asked.reset();
        return taken;
    }
    // A press with no matching override, such as one sent directly to a widget, drops the stale
    // answer and asks the handler now.
    m_asked.reset();
    return m_handler(*key);
}
