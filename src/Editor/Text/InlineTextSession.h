#pragma once

#include "Document/Element/CanvasElement.h"

#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QTextCursor>
#include <QTextDocument>
#include <QUuid>
#include <QVariant>
#include <memory>
#include <optional>

class CanvasDocument;
class QInputMethodEvent;
class QKeyEvent;
class QTextLayout;

// Typing into a text note in place. The text lives in a QTextDocument edited through a QTextCursor;
// every change goes straight into the canvas document, so the canvas shows the note as it will
// be. Caret, selection and pointer positions come from the note's own line layout (the one every
// drawing of the note uses), in the note's own points: origin at its unrotated top-left corner.
class InlineTextSession {
public:
    InlineTextSession(CanvasDocument& document, const QUuid& id);
    ~InlineTextSession();

    const QUuid& id() const { return m_id; }
    // The note, while it exists and is a text note.
    std::optional<CanvasElement> note() const;
    QString text() const { return m_text.toPlainText(); }
    int cursorPosition() const { return m_cursor.position(); }
    int anchorPosition() const { return m_cursor.anchor(); }
    const QString& preedit() const { return m_preedit; }

    // Typing and editing keys; Escape ends editing keeping the text. False for keys left to others.
    bool handleKey(const QKeyEvent& event);
    // Whether `handleKey` takes the key (asked before menu shortcuts).
    static bool takesKey(const QKeyEvent& event);
    void handleInputMethod(const QInputMethodEvent& event);
    // Answers for the input method; the cursor rectangle is in note points.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;

    // Pointer, in note points: a press places the insertion point (extending the selection when
    // asked), a drag extends it, a double click selects a word.
    void pressAt(QPointF local, bool extend);
    void dragTo(QPointF local);
    void selectWordAt(QPointF local);
    // Whether a note point lies on the text's lines.
    bool isOnText(QPointF local) const;
    // Where the pointer is an I-beam, in note points: the text's box less the bands where the
    // handles take presses (`band`, the handle reach in canvas points): band - 10 off the left
    // and right for the width handles, band - 6 off the bottom for the scale handle. Empty when
    // nothing is left.
    static QRectF iBeamArea(const QRectF& textBox, double band);
    QRectF iBeamArea(double band) const;

    // The insertion point and the selection, in note points.
    QRectF caretRect() const;
    QList<QRectF> selectionRects() const;
    // The glyphs of the text an input method is composing, from the lines' origin.
    QList<QGlyphRun> preeditGlyphs() const;
    // Where the lines start in the note.
    QPointF textOrigin() const;

    // Takes the document's text when it was changed elsewhere (undo, another view); an equal text
    // leaves the insertion point alone.
    void followDocument();
    // Ends editing: the text stays, the select tool comes back.
    void commit();

private:
    struct Layout;
    std::unique_ptr<Layout> layout() const;
    int positionAt(QPointF local) const;
    void moveVertically(int lines, QTextCursor::MoveMode mode);
    void moveToLineEdge(bool end, QTextCursor::MoveMode mode);
    void write();

    CanvasDocument& m_document;
    QUuid m_id;
    QTextDocument m_text;
    QTextCursor m_cursor;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_recorded = false;
};
