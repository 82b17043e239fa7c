#include "Inspector/StyleBarInputs.h"
#include "StyleBarFixture.h"

class StyleBarInputsTest : public StyleBarTest {};

TEST_F(StyleBarInputsTest, TypingIntoANoteLeavesTheInputsAloneWhileItsStyleChangesThem) {
    const QUuid note = addKind(Type::text);
    selectOnly({note});
    document->setEditingTextID(note);
    const StyleBarInputs before = StyleBarInputs::from(*document);
    document->setText(QStringLiteral("Note that grows as it is typed"), note);
    ASSERT_NE(document->element(note)->size, QSizeF(120, 80));
    EXPECT_EQ(StyleBarInputs::from(*document), before);

    document->updateElement(note, [](CanvasElement& e) { e.fontSize = 60; });
    EXPECT_NE(StyleBarInputs::from(*document), before);
}

TEST_F(StyleBarInputsTest, WhatTheMenusShowCountsButAMoveDoesNot) {
    const QUuid rect = addKind(Type::rectangle);
    selectOnly({rect});
    StyleBarInputs last = StyleBarInputs::from(*document);
    const auto changes = [&](const std::function<void()>& edit) {
        edit();
        const StyleBarInputs now = StyleBarInputs::from(*document);
        const bool changed = !(now == last);
        last = now;
        return changed;
    };
    EXPECT_FALSE(changes(
        [&] { document->updateElement(rect, [](CanvasElement& e) { e.position += QPointF(30, 5); }); }));
    EXPECT_TRUE(changes([&] { document->updateElement(rect, [](CanvasElement& e) { e.rotation = 0.3; }); }));
    EXPECT_TRUE(changes([&] { document->updateElement(rect, [](CanvasElement& e) { e.isLocked = true; }); }));
    EXPECT_TRUE(changes([&] { document->setTool(EditorTool::arrow); }));
    EXPECT_TRUE(changes([&] { document->setLineWidth(20); }));
    EXPECT_TRUE(changes([&] { selectOnly({}); }));
}
