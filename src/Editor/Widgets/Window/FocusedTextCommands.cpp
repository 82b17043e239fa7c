/*
 * Carries out editing commands on the text field that has the keyboard, in place of the canvas.
 * EditorWindow hands both public functions to the actions as their text target. The focused widget
 * is resolved to a line edit or text edit and its slot is called; any other text input is sent the
 * matching key press.
 */
#include "Editor/Widgets/Window/FocusedTextCommands.h"

#include "Editor/Widgets/Window/KeyMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <type_traits>

namespace {

// Runs `command` on a line edit or a (plain) text edit: the same slots, but for the delete.
template <typename Edit> void runOnEdit(Edit* edit, TextCommand command) {
    switch (command) {
    case TextCommand::cut:
        edit->cut();
        break;
    case TextCommand::copy:
        edit->copy();
        break;
    case TextCommand::paste:
        edit->paste();
        break;
    case TextCommand::selectAll:
        edit->selectAll();
        break;
    case TextCommand::deleteSelection:
        // Decided at compile time, because del() exists on a line edit but not on the text edits.
        if constexpr (std::is_same_v<Edit, QLineEdit>) {
            edit->del();
        } else {
            // textCursor() returns a copy, so the changed cursor is set back below. The branch
            // does what del() does: it removes the selection or, without one, the character after
            // the cursor.
            QTextCursor cursor = edit->textCursor();
            if (cursor.hasSelection()) {
                cursor.removeSelectedText();
            } else {
                cursor.deleteChar();
            }
            edit->setTextCursor(cursor);
        }
        break;
    }
}

QKeySequence::StandardKey standardKey(TextCommand command) {
    switch (command) {
    case TextCommand::cut:
        return QKeySequence::Cut;
    case TextCommand::copy:
        return QKeySequence::Copy;
    case TextCommand::paste:
        return QKeySequence::Paste;
    case TextCommand::selectAll:
        return QKeySequence::SelectAll;
    case TextCommand::deleteSelection:
        return QKeySequence::Delete;
    }
    // Reached only by a value outside the cases above.
    return QKeySequence::UnknownKey;
}

} // namespace

bool focusedWidgetTakesText() {
    return KeyMonitor::takesText(QApplication::focusWidget());
}

// Returns false, having done nothing, when the focused widget takes no text. True means that the
// command was passed on, not that the text changed.
bool runOnFocusedText(TextCommand command) {
    QWidget* focused = QApplication::focusWidget();
    if (!KeyMonitor::takesText(focused)) {
        return false;
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(focused);
    if (!line) {
        if (auto* combo = qobject_cast<QComboBox*>(focused)) {
            // Null for a combo box that is not editable, which then falls through to the key
            // press.
            line = combo->lineEdit();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
            // The spin box's own lineEdit() is protected, so the field is found among its
            // children.
            line = spin->findChild<QLineEdit*>();
        }
    }
    if (line) {
        runOnEdit(line, command);
    } else if (auto* text = qobject_cast<QTextEdit*>(focused)) {
        runOnEdit(text, command);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        runOnEdit(plain, command);
    } else {
        // Any other text input gets the key that means the command.
        const QKeySequence key(standardKey(command));
        // The first key combination bound to the command on this platform, such as Ctrl+C for
        // copy.
        const QKeyCombination combination = key[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        // sendEvent delivers before it returns, so the event can live on the stack.
        QCoreApplication::sendEvent(focused, &press);
    }
    return true;
}
