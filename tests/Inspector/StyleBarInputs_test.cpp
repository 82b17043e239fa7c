/*
 * Checks when two snapshots of what the style bar depends on count as equal. Each test takes
 * StyleBarInputs from the document, edits the document and compares with a fresh snapshot. The
 * last test also holds holdFor, which asks an older snapshot about the present document, to the
 * same answers.
 */
#include "Inspector/StyleBarInputs.h"
#include "StyleBarFixture.h"

class StyleBarInputsTest : public StyleBarTest {};

TEST_F(StyleBarInputsTest, TypingIntoANoteLeavesTheInputsAloneWhileItsStyleChangesThem) {
    const QUuid note = addKind(Type::text);
    selectOnly({note});
    document->setEditingTextID(note);
    // Taken after editing starts, so that entering the note is not part of the difference
    // measured.
    const StyleBarInputs before = StyleBarInputs::from(*document);
    document->setText(QStringLiteral("Note that grows as it is typed"), note);
    // Proves that typing did change the element's size; otherwise the equality below could pass
    // because nothing had happened.
    ASSERT_NE(document->element(note)->size, QSizeF(120, 80));
    EXPECT_EQ(StyleBarInputs::from(*document), before);

    document->updateElement(note, [](CanvasElement& e) { e.fontSize = 60; });
    EXPECT_NE(StyleBarInputs::from(*document), before);
}

TEST_F(StyleBarInputsTest, WhatTheMenusShowCountsButAMoveDoesNot) {
    const QUuid rect = addKind(Type::rectangle);
    selectOnly({rect});
    StyleBarInputs last = StyleBarInputs::from(*document);
    // Runs one edit and moves the baseline on, so each call is judged by its own edit and not by
    // earlier ones.
    const auto changes = [&](const std::function<void()>& edit) {
        edit();
        const StyleBarInputs now = StyleBarInputs::from(*document);
        const bool changed = !(now == last);
        last = now;
        return changed;
    };
    // A new position must not count. Rotation and lock below must, since the Reset Rotation and
    // Lock menu entries depend on them.
    EXPECT_FALSE(changes(
        [&] { document->updateElement(rect, [](CanvasElement& e) { e.position += QPointF(30, 5); }); }));
    EXPECT_TRUE(changes([&] { document->updateElement(rect, [](CanvasElement& e) { e.rotation = 0.3; }); }));
    EXPECT_TRUE(changes([&] { document->updateElement(rect, [](CanvasElement& e) { e.isLocked = true; }); }));
    EXPECT_TRUE(changes([&] { document->setTool(EditorTool::arrow); }));
    EXPECT_TRUE(changes([&] { document->setLineWidth(20); }));
    EXPECT_TRUE(changes([&] { selectOnly({}); }));
}

// The bar asks `holdFor` after every change instead of building the inputs again: it must answer
// as a comparison of fresh inputs would, whatever the change.
TEST_F(StyleBarInputsTest, HoldingForTheDocumentAnswersAsFreshInputsCompareWhateverChanged) {
    const QUuid rect = addKind(Type::rectangle);
    const QUuid picture = addKind(Type::image);
    const QUuid note = addKind(Type::text);
    const QUuid blur = addKind(Type::blur);
    // The returned closure copies id and change because it runs later, from the table, when this
    // call's parameters are gone.
    const auto update = [&](const QUuid& id, const std::function<void(CanvasElement&)>& change) {
        return [this, id, change] { document->updateElement(id, change); };
    };
    // The edits build on one another, so their order matters: the restack acts on the four
    // elements selected before it, and the final row does nothing and must report no change.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"select several",
         [&] {
             selectOnly({rect, picture, note});
         }},
        {"move them", [&] { document->nudgeSelection(5, 0); }},
        {"restyle one not first", update(note, [](CanvasElement& e) { e.fontSize = 50; })},
        {"type into a note", [&] { document->setText(QStringLiteral("typed"), note); }},
        {"lock one", update(picture, [](CanvasElement& e) { e.isLocked = true; })},
        {"select one more",
         [&] {
             selectOnly({rect, picture, note, blur});
         }},
        {"change the last one's mode",
         update(blur, [](CanvasElement& e) { e.redaction = RedactionMode::block; })},
        {"restack", [&] { document->bringSelectionToFront(); }},
        {"name an element that is gone",
         [&] {
             // One id more than there are elements; both ways of asking must treat the unknown id
             // alike.
             selectOnly({rect, picture, note, blur, QUuid::createUuid()});
         }},
        {"drop to one", [&] { selectOnly({note}); }},
        {"change the tool", [&] { document->setTool(EditorTool::arrow); }},
        {"change the new elements' style", [&] { document->setLineWidth(9); }},
        {"edit the note", [&] { document->setEditingTextID(note); }},
        {"select nothing", [&] { selectOnly({}); }},
        {"nothing at all", [] {}},
    };
    StyleBarInputs last = StyleBarInputs::from(*document);
    for (const auto& [name, edit] : edits) {
        edit();
        const StyleBarInputs now = StyleBarInputs::from(*document);
        // The older snapshot must agree with the comparison whether or not something changed, and
        // a fresh one must hold for the document it was just taken from.
        EXPECT_EQ(last.holdFor(*document), now == last) << name;
        EXPECT_TRUE(now.holdFor(*document)) << name;
        last = now;
    }
}
