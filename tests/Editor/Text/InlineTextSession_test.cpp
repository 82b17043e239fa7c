/*
 * These tests drive an InlineTextSession against a real CanvasDocument, with no window, by handing
 * it key events, input method events, presses and drags. Each session is bound to one note by its
 * id, and what is typed is read back from the document as well as from the session, so the two
 * must agree after each edit. Changes made to the document from outside, such as an undo, reach
 * the session through followDocument. The last test stands apart from the fixture and checks the
 * geometry of the I-beam area as a pure function of a rectangle and a band.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Text/InlineTextSession.h"
#include "Platform/Preferences.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// The text defaults to empty, so Return, Backspace and the arrow keys must be recognised by their
// key code, while letters arrive through the text, even with Key_unknown.
QKeyEvent key(int code, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeyEvent(QEvent::KeyPress, code, modifiers, text);
}

class InlineTextSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preferences are shared by the whole process, so they are cleared before and after
        // each test; otherwise one test's settings could reach the next.
        Preferences::shared().clear();
        document.setSettings([] {
            CanvasSettings settings;
            settings.size = QSizeF(1600, 1000);
            return settings;
        }());
    }
    void TearDown() override { Preferences::shared().clear(); }

    // Dereferences the lookup unchecked, so the note must still exist when this is called.
    QString noteText(const QUuid& id) const { return document.element(id)->kind.text; }

    CanvasDocument document;
};

TEST_F(InlineTextSessionTest, EveryKeystrokeGoesIntoTheNote) {
    const QUuid id = document.addText(QString(), QPointF(400, 300), true);
    InlineTextSession session(document, id);
    const double emptyWidth = document.element(id)->size.width();
    // The steps build on each other, so their order matters. Backspace takes the emoji away in one
    // press although it is two UTF-16 units. Left then moves from 7 to 6, before the line break,
    // and Shift+Left selects the é between 5 and 6, which Delete removes.
    const struct {
        QKeyEvent press;
        QString expected;
    } steps[] = {
        {key(Qt::Key_A, QStringLiteral("a")), QStringLiteral("a")},
        {key(Qt::Key_Space, QStringLiteral(" ")), QStringLiteral("a ")},
        {key(Qt::Key_unknown, QStringLiteral("caf\u00e9")), QStringLiteral("a caf\u00e9")},
        {key(Qt::Key_Return), QStringLiteral("a caf\u00e9\n")},
        {key(Qt::Key_unknown, QStringLiteral("\U0001F600")), QStringLiteral("a caf\u00e9\n\U0001F600")},
        {key(Qt::Key_Backspace), QStringLiteral("a caf\u00e9\n")},
        {key(Qt::Key_Left), QStringLiteral("a caf\u00e9\n")},
        {key(Qt::Key_Left, {}, Qt::ShiftModifier), QStringLiteral("a caf\u00e9\n")},
        {key(Qt::Key_Delete), QStringLiteral("a caf\n")},
        {key(Qt::Key_Tab, QStringLiteral("\t")), QStringLiteral("a caf\n")}, // left to focus changes
    };
    for (const auto& step : steps) {
        session.handleKey(step.press);
        EXPECT_EQ(noteText(id), step.expected) << step.press.key();
        EXPECT_EQ(session.text(), step.expected);
    }
    EXPECT_GT(document.element(id)->size.width(), emptyWidth) << "the note grows with its text";
    EXPECT_EQ(document.editingTextID(), std::optional(id));

    // A tool other than select is set first, so that the check after Escape shows a real switch
    // back to it.
    document.setTool(EditorTool::arrow);
    EXPECT_TRUE(session.handleKey(key(Qt::Key_Escape)));
    EXPECT_FALSE(document.editingTextID()) << "Escape ends editing";
    EXPECT_EQ(noteText(id), QStringLiteral("a caf\n")) << "and keeps the text";
    EXPECT_EQ(document.tool(), EditorTool::select);
}

TEST_F(InlineTextSessionTest, InputMethodsCommitIntoTheNoteAndComposeBesideIt) {
    const QUuid id = document.addText(QStringLiteral("x"), QPointF(400, 300), true);
    InlineTextSession session(document, id);
    QInputMethodEvent composing(QStringLiteral("nihon"), {});
    session.handleInputMethod(composing);
    EXPECT_EQ(noteText(id), QStringLiteral("x")) << "text being composed is not the note's yet";
    EXPECT_EQ(session.preedit(), QStringLiteral("nihon"));
    EXPECT_FALSE(session.preeditGlyphs().isEmpty());
    // This event carries an empty preedit along with its commit string, so handling it both
    // inserts the text and clears the composition.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u65e5\u672c"));
    session.handleInputMethod(committed);
    EXPECT_EQ(noteText(id), QStringLiteral("x\u65e5\u672c"));
    EXPECT_TRUE(session.preedit().isEmpty());
    // A replacement of the characters before the insertion point.
    QInputMethodEvent replacing;
    // The start is relative to the insertion point: it stands at 3, after the three characters, so
    // -3 reaches index 0 and a length of 1 replaces the x. The insertion point ends behind the new
    // y, at 1.
    replacing.setCommitString(QStringLiteral("y"), -3, 1);
    session.handleInputMethod(replacing);
    EXPECT_EQ(noteText(id), QStringLiteral("y\u65e5\u672c"));
    EXPECT_EQ(session.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("y\u65e5\u672c"));
    EXPECT_EQ(session.inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
}

TEST_F(InlineTextSessionTest, TheCaretFollowsTheNotesOwnLines) {
    const struct {
        TextAlignmentOption alignment;
        const char* name;
    } alignments[] = {{TextAlignmentOption::leading, "leading"},
                      {TextAlignmentOption::center, "center"},
                      {TextAlignmentOption::trailing, "trailing"}};
    for (const auto& a : alignments) {
        TextTraits traits;
        traits.alignment = a.alignment;
        // The traits are set before the note is added, because the new note takes its alignment
        // from them.
        document.setTextTraits(traits);
        const QUuid id = document.addText(QStringLiteral("Wide line\nab"), QPointF(400, 300), true);
        InlineTextSession session(document, id);
        const QRectF atEnd = session.caretRect();
        const CanvasElement note = *document.element(id);
        // The caret is measured in the note's own coordinates, with the origin at its top left
        // corner, hence a rectangle from (0, 0).
        EXPECT_TRUE(QRectF(QPointF(0, 0), note.size).contains(atEnd.center())) << a.name;
        session.handleKey(key(Qt::Key_Up));
        const QRectF above = session.caretRect();
        EXPECT_LT(above.top(), atEnd.top()) << a.name;
        session.handleKey(key(Qt::Key_Home));
        const double lineStart = session.caretRect().left();
        session.handleKey(key(Qt::Key_End));
        // "Wide line" has nine characters, so 9 is the position before the break; 10 would already
        // be on the second line.
        EXPECT_EQ(session.cursorPosition(), 9) << a.name << ": before the line break";
        // The short last line sits where its alignment puts it under the long one.
        session.handleKey(key(Qt::Key_End, {}, Qt::ControlModifier));
        session.handleKey(key(Qt::Key_Home));
        const double shortStart = session.caretRect().left();
        // Leading lines share one left edge. Centred or trailing, the short "ab" must start
        // further right than the long line, and the margin of 5 keeps rounding from passing as a
        // shift.
        if (a.alignment == TextAlignmentOption::leading) {
            EXPECT_DOUBLE_EQ(shortStart, lineStart) << a.name;
        } else {
            EXPECT_GT(shortStart, lineStart + 5) << a.name;
        }
        // A press left of the text puts the insertion point at the start of that line; a drag
        // selects.
        session.pressAt(QPointF(0, above.center().y()), false);
        EXPECT_EQ(session.cursorPosition(), 0) << a.name;
        // The drag stays at the height of the first line, so the selection covers a single line
        // and gives one rectangle.
        session.dragTo(QPointF(note.size.width(), above.center().y()));
        EXPECT_EQ(session.selectionRects().size(), 1) << a.name;
        session.commit();
    }
}

TEST_F(InlineTextSessionTest, EditingANoteThatWasThereIsOneUndoStep) {
    const QUuid id = document.addText(QStringLiteral("Hi"), QPointF(400, 300), false);
    // Another step is put on top of the one that added the note, so the typing below cannot count
    // as part of adding it.
    document.recordUndo(QStringLiteral("Move"));
    const qsizetype steps = document.undoStack().size();
    {
        InlineTextSession fresh(document, id);
        // Same text from the document: the insertion point stays.
        fresh.handleKey(key(Qt::Key_Left));
        fresh.followDocument();
        // A new session starts behind "Hi", at 2, and Left moves it to 1. Had followDocument
        // reloaded the unchanged text, the insertion point could have jumped.
        EXPECT_EQ(fresh.cursorPosition(), 1);
    }
    document.setEditingTextID(id);
    InlineTextSession session(document, id);
    for (const QString& letter : {QStringLiteral("!"), QStringLiteral("?")}) {
        session.handleKey(key(Qt::Key_unknown, letter));
    }
    // Two letters make one step, not two, so the single undo below takes both away and returns to
    // "Hi".
    EXPECT_EQ(document.undoStack().size(), steps + 1);
    EXPECT_EQ(document.undoMenuTitle(), QStringLiteral("Undo Edit Text"));
    document.undo();
    EXPECT_EQ(noteText(id), QStringLiteral("Hi"));
    session.followDocument();
    EXPECT_EQ(session.text(), QStringLiteral("Hi")) << "takes the document's text after an undo";

    // A note just added: its typing belongs to the step that added it.
    const QUuid added = document.addText(QString(), QPointF(200, 200), true);
    const qsizetype afterAdding = document.undoStack().size();
    InlineTextSession typing(document, added);
    typing.handleKey(key(Qt::Key_A, QStringLiteral("a")));
    EXPECT_EQ(document.undoStack().size(), afterAdding);
}

} // namespace

namespace {

// The I-beam keeps off the bands where the note's handles take presses: the width handles' band
// at the sides and the scale handle's at the bottom, never the top.
TEST(InlineTextSessionIBeam, LeavesTheHandleBandsFree) {
    const QRectF text(10, 20, 200, 60);
    struct Case {
        double band;
        QRectF area;
    };
    // The text spans x from 10 to 210 and y from 20 to 80. In these cases each side gives up band
    // - 10 and the bottom band - 6, neither going below zero: band 11 cuts 1 and 5, band 5 cuts
    // nothing. Band 70 would take 64 off a height of 60, so the result is the empty rectangle, not
    // one of negative height.
    for (const Case& c : {Case{11, QRectF(11, 20, 198, 55)}, Case{5, text}, Case{10, QRectF(10, 20, 200, 56)},
                          Case{55, QRectF(55, 20, 110, 11)}, Case{70, QRectF()}}) {
        EXPECT_EQ(InlineTextSession::iBeamArea(text, c.band), c.area) << c.band;
    }
}

} // namespace
