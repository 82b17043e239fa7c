/*
 * Edits the text of one note through a private QTextDocument and cursor, and mirrors each change
 * into the canvas document. Key and input method events change m_text and then call write(), which
 * copies the text to the note; followDocument() carries changes the other way. Caret, selection
 * and hit testing each build a fresh Layout from the note's current style, so no geometry is
 * cached between calls. Text an input method is still composing is kept apart in m_preedit and
 * appears only in that layout, which is why positions are converted between the two. The note is
 * looked up by id on each use, because it can disappear during the session.
 */
#include "Editor/Text/InlineTextSession.h"

#include "Document/Document/CanvasDocument.h"
#include "Document/Element/TextMetrics.h"
#include "Rendering/Caches/NoteTextLayoutCache.h"
#include "Rendering/Geometry/NoteTextLayout.h"
#include "Rendering/Painters/TextNotePainter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

// One laid-out copy of the note's text, built for a single query and then dropped. Its positions
// count the composed text as well, so cursor positions must pass through toLayout() on the way in
// and fromLayout() on the way out.
struct InlineTextSession::Layout {
    Layout(const QString& text, const QFont& font) : lines(text, font, noteLayoutDevice()) {}
    QTextLayout lines;
    // Top left of the text box in note points; line coordinates are relative to it, so it is added
    // for results and subtracted from pointer positions.
    QPointF origin;
    // Where the text's positions start in the layout's, which hold the preedit text too.
    int preeditStart = -1;
    int preeditLength = 0;

    // Positions from the composition's start onwards shift past it. With preeditStart 3 and
    // preeditLength 2, position 2 stays 2 and position 3 becomes 5.
    int toLayout(int position) const {
        return preeditStart >= 0 && position >= preeditStart ? position + preeditLength : position;
    }
    // The inverse of toLayout(), with all places inside the composed text collapsing to its start.
    // With start 3 and length 2, layout positions 4 and 5 both give 3, and 6 gives 4.
    int fromLayout(int position) const {
        if (preeditStart < 0 || position < preeditStart) {
            return position;
        }
        return std::max(preeditStart, position - preeditLength);
    }
    // Falls back to the last line when the position belongs to no line.
    QTextLine lineAt(int layoutPosition) const {
        const QTextLine line = lines.lineForTextPosition(layoutPosition);
        return line.isValid() ? line : lines.lineAt(lines.lineCount() - 1);
    }
};

namespace {

// True for a key that inserts its own text. Return, Backspace and similar keys can carry control
// characters as text, so those are refused here and left to the key switch in handleKey().
bool isTyped(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

// Read by takesKey() only; handleKey() tests the same sequences one by one, so a sequence added to
// one must be added to the other.
const QList<QKeySequence::StandardKey>& editingSequences() {
    static const QList<QKeySequence::StandardKey> sequences{QKeySequence::SelectAll, QKeySequence::Undo,
                                                            QKeySequence::Redo,      QKeySequence::Copy,
                                                            QKeySequence::Cut,       QKeySequence::Paste};
    return sequences;
}

// Has to list the same keys as the switch in handleKey(), or takesKey() would claim a key that
// goes unhandled, or miss one that is handled.
bool isEditingKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

InlineTextSession::InlineTextSession(CanvasDocument& document, const QUuid& id)
    : m_document(document), m_id(id), m_cursor(&m_text) {
    // setPlainText() resets the undo history, so the note's initial text is not a step that Undo
    // could remove.
    m_text.setUndoRedoEnabled(true);
    if (const auto found = note()) {
        m_text.setPlainText(found->kind.text);
    }
    m_cursor = QTextCursor(&m_text);
    m_cursor.movePosition(QTextCursor::End);
}

InlineTextSession::~InlineTextSession() = default;

// Gives nothing once the element is deleted or is no longer a text note. Callers treat that as a
// normal case and do nothing or return an empty result.
std::optional<CanvasElement> InlineTextSession::note() const {
    std::optional<CanvasElement> found = m_document.element(m_id);
    return found && found->isKind(CanvasElementKind::Type::text) ? found : std::nullopt;
}

// Null when the note is gone, so each caller checks before use.
std::unique_ptr<InlineTextSession::Layout> InlineTextSession::layout() const {
    const std::optional<CanvasElement> found = note();
    if (!found) {
        return nullptr;
    }
    auto made = std::make_unique<Layout>(noteTextWithLineSeparators(text()),
                                         textFont(found->textStyle, found->fontSize, found->textTraits));
    // The composed text has to be in place before the lines are laid out, since it takes up width
    // and can change where they wrap. It sits at the cursor without ever entering m_text.
    if (!m_preedit.isEmpty()) {
        made->preeditStart = m_cursor.position();
        made->preeditLength = int(m_preedit.size());
        made->lines.setPreeditArea(made->preeditStart, m_preedit);
    }
    layOutNoteLines(made->lines, noteTextAlignment(found->textTraits.alignment),
                    noteTextAvailableWidth(*found), found->textWrapWidth.has_value());
    made->origin = textNoteBoxes(*found).text.topLeft();
    return made;
}

// Asks for the composed range in layout positions. The glyphs are not moved by the layout's
// origin, so a caller drawing them adds textOrigin().
QList<QGlyphRun> InlineTextSession::preeditGlyphs() const {
    const auto l = layout();
    if (!l || m_preedit.isEmpty()) {
        return {};
    }
    return l->lines.glyphRuns(l->preeditStart, l->preeditLength);
}

// For a 100 by 40 box and a band of 14, 4 comes off each side and 8 off the bottom, leaving 92 by
// 32. A band of 8 takes nothing off the sides and 2 off the bottom. With a band of 60 the sides
// use up the whole width and the result is empty.
QRectF InlineTextSession::iBeamArea(const QRectF& textBox, double band) {
    const double sides = std::max(0.0, band - 10);
    const double bottom = std::max(0.0, band - 6);
    const QRectF area(textBox.left() + sides, textBox.top(), textBox.width() - 2 * sides,
                      textBox.height() - bottom);
    return area.width() > 0 && area.height() > 0 ? area : QRectF();
}

QRectF InlineTextSession::iBeamArea(double band) const {
    const std::optional<CanvasElement> found = note();
    return found ? iBeamArea(textNoteBoxes(*found).text, band) : QRectF();
}

QPointF InlineTextSession::textOrigin() const {
    const std::optional<CanvasElement> found = note();
    return found ? textNoteBoxes(*found).text.topLeft() : QPointF();
}

QRectF InlineTextSession::caretRect() const {
    const auto l = layout();
    if (!l) {
        return {};
    }
    // During composition the caret follows the input method's own cursor inside the composed text;
    // otherwise it follows m_cursor. The rectangle has no width, so a painter has to choose the
    // stroke.
    const int position =
        m_preedit.isEmpty() ? l->toLayout(m_cursor.position()) : l->preeditStart + m_preeditCursor;
    const QTextLine line = l->lineAt(position);
    if (!line.isValid()) {
        return {};
    }
    return {l->origin.x() + line.cursorToX(position), l->origin.y() + line.y(), 0, line.height()};
}

QList<QRectF> InlineTextSession::selectionRects() const {
    QList<QRectF> rects;
    const auto l = layout();
    if (!l || !m_cursor.hasSelection()) {
        return rects;
    }
    const int start = l->toLayout(m_cursor.selectionStart());
    const int end = l->toLayout(m_cursor.selectionEnd());
    // Cuts the selection at each line's bounds. With lines covering 0 to 5 and 5 to 10, a
    // selection from 3 to 7 gives one rectangle for 3 to 5 and one for 5 to 7; lines it doesn't
    // touch are skipped.
    for (int i = 0; i < l->lines.lineCount(); ++i) {
        const QTextLine line = l->lines.lineAt(i);
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to) {
            continue;
        }
        // In right-to-left text the later position has the smaller x, hence the min and abs below.
        const double x1 = line.cursorToX(from);
        const double x2 = line.cursorToX(to);
        rects.append(QRectF(l->origin.x() + std::min(x1, x2), l->origin.y() + line.y(), std::abs(x2 - x1),
                            line.height()));
    }
    return rects;
}

// Turns a note point into a cursor position in m_text. Without a note or lines it returns the
// present position, so a press then moves nothing.
int InlineTextSession::positionAt(QPointF local) const {
    const auto l = layout();
    if (!l || l->lines.lineCount() == 0) {
        return m_cursor.position();
    }
    const QPointF p = local - l->origin;
    // Starts from the last line so that a point below the text still lands on it; a point above
    // the text meets the first line's test at once.
    QTextLine line = l->lines.lineAt(l->lines.lineCount() - 1);
    for (int i = 0; i < l->lines.lineCount(); ++i) {
        if (p.y() < l->lines.lineAt(i).y() + l->lines.lineAt(i).height()) {
            line = l->lines.lineAt(i);
            break;
        }
    }
    // A hit inside the composed text becomes the insertion point, and the clamp keeps the result
    // valid for m_cursor.
    return std::clamp(l->fromLayout(line.xToCursor(p.x())), 0, int(text().size()));
}

bool InlineTextSession::isOnText(QPointF local) const {
    const auto l = layout();
    if (!l) {
        return false;
    }
    return QRectF(l->origin, l->lines.boundingRect().size()).contains(local);
}

// Without extend the anchor moves too, which fixes the start for the dragTo() calls that follow.
void InlineTextSession::pressAt(QPointF local, bool extend) {
    m_cursor.setPosition(positionAt(local), extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
}

// Moves only the cursor's end, so dragging back past the anchor selects in the other direction. It
// relies on an earlier pressAt() for the anchor.
void InlineTextSession::dragTo(QPointF local) {
    m_cursor.setPosition(positionAt(local), QTextCursor::KeepAnchor);
}

// The cursor is placed first because the word is looked up around its position.
void InlineTextSession::selectWordAt(QPointF local) {
    m_cursor.setPosition(positionAt(local));
    m_cursor.select(QTextCursor::WordUnderCursor);
}

// Keeps the caret's x, not its character index, when changing lines. The x is taken afresh on each
// call, so passing through a short line loses the earlier column.
void InlineTextSession::moveVertically(int lines, QTextCursor::MoveMode mode) {
    const auto l = layout();
    if (!l) {
        return;
    }
    const int position = l->toLayout(m_cursor.position());
    const QTextLine line = l->lineAt(position);
    const int target = line.lineNumber() + lines;
    // Going past the first or last line jumps to the start or end of the text instead of staying
    // put.
    if (target < 0) {
        m_cursor.movePosition(QTextCursor::Start, mode);
    } else if (target >= l->lines.lineCount()) {
        m_cursor.movePosition(QTextCursor::End, mode);
    } else {
        const int moved = l->lines.lineAt(target).xToCursor(line.cursorToX(position));
        m_cursor.setPosition(l->fromLayout(moved), mode);
    }
}

// Works on wrapped lines, not paragraphs. For "ab", a break and "cd", End on the first line
// computes 3, finds the break at index 2 and steps back to 2; position 3 would put the caret on
// the second line.
void InlineTextSession::moveToLineEdge(bool end, QTextCursor::MoveMode mode) {
    const auto l = layout();
    if (!l) {
        return;
    }
    const QTextLine line = l->lineAt(l->toLayout(m_cursor.position()));
    int position = line.textStart();
    if (end) {
        position += line.textLength();
        // Before a line's break or the space it wrapped at, so that the point stays on this line.
        const bool last = line.lineNumber() == l->lines.lineCount() - 1;
        const QString& laid = l->lines.text();
        if (!last && position > line.textStart() &&
            (laid.at(position - 1) == QChar::LineSeparator || laid.at(position - 1).isSpace())) {
            --position;
        }
    }
    m_cursor.setPosition(l->fromLayout(position), mode);
}

// Must agree with handleKey(): what is claimed here is kept from menu shortcuts and is expected to
// be handled there.
bool InlineTextSession::takesKey(const QKeyEvent& event) {
    if (isTyped(event) || isEditingKey(event.key())) {
        return true;
    }
    for (QKeySequence::StandardKey key : editingSequences()) {
        if (event.matches(key)) {
            return true;
        }
    }
    return false;
}

bool InlineTextSession::handleKey(const QKeyEvent& event) {
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    const bool word = event.modifiers() & Qt::ControlModifier;
    const QTextCursor::MoveMode mode = shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // The standard sequences are matched before the switch because some platforms bind them to
    // editing keys too. Where Shift+Delete means Cut, for example, the Delete case would otherwise
    // remove the text without copying it.
    if (event.matches(QKeySequence::SelectAll)) {
        m_cursor.select(QTextCursor::Document);
        return true;
    }
    // Steps through m_text's own history, not the canvas document's, and moves the cursor to the
    // place of the change. write() then passes the resulting text on.
    if (event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo)) {
        if (event.matches(QKeySequence::Undo)) {
            m_text.undo(&m_cursor);
        } else {
            m_text.redo(&m_cursor);
        }
        write();
        return true;
    }
    // selectedText() marks paragraph ends with U+2029, which other programs may not treat as a
    // line break, so they become newlines. Without a selection the key is still taken and the
    // clipboard stays as it was.
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut)) {
        if (m_cursor.hasSelection()) {
            QGuiApplication::clipboard()->setText(
                m_cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
            if (event.matches(QKeySequence::Cut)) {
                m_cursor.removeSelectedText();
                write();
            }
        }
        return true;
    }
    if (event.matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        if (!pasted.isEmpty()) {
            // Replaces a selection, if there is one, with the clipboard's plain text.
            m_cursor.insertText(pasted);
            write();
        }
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Escape:
        commit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_cursor.insertText(QStringLiteral("\n"));
        write();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        const bool back = event.key() == Qt::Key_Backspace;
        // Ctrl first selects up to the word's edge, so the removal below serves both cases. An
        // existing selection takes precedence and is removed alone.
        if (word && !m_cursor.hasSelection()) {
            m_cursor.movePosition(back ? QTextCursor::PreviousWord : QTextCursor::NextWord,
                                  QTextCursor::KeepAnchor);
        }
        if (m_cursor.hasSelection()) {
            m_cursor.removeSelectedText();
        } else if (back) {
            m_cursor.deletePreviousChar();
        } else {
            m_cursor.deleteChar();
        }
        write();
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = event.key() == Qt::Key_Left;
        // With 2 to 6 selected, Left goes to 2 and Right to 6, whichever end the cursor is on.
        if (!shift && !word && m_cursor.hasSelection()) {
            // An arrow ends a selection at its own side.
            m_cursor.setPosition(left ? m_cursor.selectionStart() : m_cursor.selectionEnd());
        } else if (word) {
            m_cursor.movePosition(left ? QTextCursor::PreviousWord : QTextCursor::NextWord, mode);
        } else {
            m_cursor.movePosition(left ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter, mode);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveVertically(event.key() == Qt::Key_Up ? -1 : 1, mode);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (word) {
            m_cursor.movePosition(event.key() == Qt::Key_Home ? QTextCursor::Start : QTextCursor::End, mode);
        } else {
            moveToLineEdge(event.key() == Qt::Key_End, mode);
        }
        return true;
    default:
        break;
    }
    // Reached only when no shortcut or editing key matched; the text replaces any selection.
    if (isTyped(event)) {
        m_cursor.insertText(event.text());
        write();
        return true;
    }
    return false;
}

// Applies the committed text before storing the new composed text, since the latter belongs at the
// cursor position the commit leaves behind. Events that only update the composition never reach
// the canvas document.
void InlineTextSession::handleInputMethod(const QInputMethodEvent& event) {
    bool changed = false;
    if (!event.commitString().isEmpty() || event.replacementLength() > 0) {
        // The replaced range is relative to the cursor. With the cursor at 5, a start of -2 and a
        // length of 2 select 3 to 5, which the insertion then overwrites; an empty commit string
        // just deletes them. Both ends are kept within the text.
        if (event.replacementLength() > 0) {
            const int from =
                std::clamp(m_cursor.position() + event.replacementStart(), 0, int(text().size()));
            m_cursor.setPosition(from);
            m_cursor.setPosition(std::min(int(text().size()), from + event.replacementLength()),
                                 QTextCursor::KeepAnchor);
        }
        m_cursor.insertText(event.commitString());
        changed = true;
    }
    m_preedit = event.preeditString();
    // The caret goes to the end of the composed text unless a Cursor attribute places it
    // elsewhere.
    m_preeditCursor = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = std::clamp(attribute.start, 0, int(m_preedit.size()));
        }
    }
    if (changed) {
        write();
    }
}

QVariant InlineTextSession::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The surrounding text is the current paragraph only, so cursor and anchor are given relative
    // to its start. In "ab", a break and "cde", a cursor at 5 is reported as 2, and an anchor at
    // 1, in the paragraph before, is clamped to 0.
    const QTextBlock block = m_cursor.block();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return caretRect();
    case Qt::ImSurroundingText:
        return block.text();
    case Qt::ImCursorPosition:
        return m_cursor.position() - block.position();
    case Qt::ImAnchorPosition:
        return std::clamp(m_cursor.anchor() - block.position(), 0, int(block.length()));
    case Qt::ImCurrentSelection:
        return m_cursor.selectedText();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return {};
    }
}

// To be called after each edit of m_text. Equal text returns early, so a key that changed nothing,
// such as Backspace at the start, doesn't use up the session's one undo step.
void InlineTextSession::write() {
    const std::optional<CanvasElement> found = note();
    if (!found) {
        return;
    }
    if (found->kind.text == text()) {
        return;
    }
    if (!m_recorded) {
        // One step for a whole editing of a note that was already there; a note just added is
        // covered by the step that added it.
        m_recorded = true;
        // A last snapshot without this note means the note was added after it, so undoing that
        // step already removes note and text together. The decision is made once, at the first
        // real change, and m_recorded is set whether or not a step is recorded.
        const QList<CanvasDocument::Snapshot>& history = m_document.undoStack();
        if (history.isEmpty() || history.last().elements.find(m_id) != nullptr) {
            m_document.recordUndo(QStringLiteral("Edit Text"));
        }
    }
    m_document.setText(text(), m_id);
}

// The session's own writes leave both texts equal, so they return early here and keep selection,
// composition and local undo history. A differing text replaces everything: the local history is
// reset, the cursor goes to the end and the composition is dropped.
void InlineTextSession::followDocument() {
    const std::optional<CanvasElement> found = note();
    if (!found || found->kind.text == text()) {
        return;
    }
    m_text.setPlainText(found->kind.text);
    m_cursor = QTextCursor(&m_text);
    m_cursor.movePosition(QTextCursor::End);
    m_preedit.clear();
}

// Nothing needs saving here, as each edit has already been written; text still being composed is
// discarded.
void InlineTextSession::commit() {
    m_preedit.clear();
    m_document.endTextEditing(false);
    m_document.setTool(EditorTool::select);
}
