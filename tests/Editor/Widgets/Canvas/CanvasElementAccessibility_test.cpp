/*
 * Checks what assistive technology sees of the canvas: elements are painted, not widgets, so the
 * view offers an accessible child for each one shown. The test builds a document, shows a real
 * view of it, reads names, help and screen boxes from those children, then presses one and reads
 * the changed state through the same interfaces.
 */
#include "Document/Document/CanvasDocument.h"
#include "Document/Document/EditorTool.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "support/WaitingAssertions.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The position is the element's centre, and each call draws a fresh id, by which the selection is
// checked later.
CanvasElement makeElement(const CanvasElementKind& kind, QPointF position, QSizeF size) {
    return CanvasElement(QUuid::createUuid(), kind, position, size);
}

// The canvas view's accessible children that stand for elements, by name.
QList<QAccessibleInterface*> elementChildren(CanvasView& view) {
    QList<QAccessibleInterface*> children;
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&view);
    for (int i = 0; canvas && i < canvas->childCount(); ++i)
        if (QAccessibleInterface* child = canvas->child(i); child && !child->object())
            children.append(child);
    return children;
}

TEST(CanvasElementAccessibility, EveryShownElementIsANamedButtonThatSelectsIt) {
    CanvasDocument document;
    document.setCanvasSize(800, 600);
    CanvasElement counter = makeElement(CanvasElementKind::ofCounter(3), {100, 100}, {40, 40});
    // Holds only blanks and has no height, covering both the name for empty text and the box that
    // must not vanish.
    CanvasElement empty =
        makeElement(CanvasElementKind::ofText(QStringLiteral("  \n ")), {300, 200}, {120, 0});
    CanvasElement locked =
        makeElement(CanvasElementKind::of(CanvasElementKind::Type::rectangle), {500, 300}, {80, 60});
    // A locked element stays listed, with its own help text; a hidden one is left out, so five
    // elements give four children.
    locked.isLocked = true;
    CanvasElement hidden = makeElement(CanvasElementKind::ofArrow({0, 0}, {1, 1}), {600, 400}, {80, 60});
    hidden.isHidden = true;
    CanvasElement word =
        makeElement(CanvasElementKind::ofText(QStringLiteral("  Hello \n")), {200, 500}, {80, 30});
    document.setElements({counter, empty, locked, hidden, word});
    // Starts with nothing selected and another tool active, so that the press further down has
    // both to change.
    document.setSelectedIDs({});
    document.setTool(EditorTool::arrow);

    EditorViewport viewport(document);
    PictureIntake intake(document);
    CanvasView view(document, viewport, intake);
    view.resize(900, 700);
    document.setZoom(0.5);
    view.show();
    // Screen boxes and the lookup by screen point need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, stateBoundMs));

    const QList<QAccessibleInterface*> children = elementChildren(view);
    QStringList names;
    for (QAccessibleInterface* child : children)
        names.append(child->text(QAccessible::Name));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Step 3"), QStringLiteral("Text, empty"),
                                  QStringLiteral("Rectangle"), QStringLiteral("Text: Hello")}));
    // The checks below index into the list, so a wrong count has to end the test here.
    ASSERT_EQ(children.size(), 4);
    EXPECT_EQ(children[2]->text(QAccessible::Help), QStringLiteral("Locked"));
    EXPECT_EQ(children[0]->text(QAccessible::Help),
              QStringLiteral("Selects it. Arrow keys nudge, Delete removes."));
    EXPECT_EQ(children[0]->role(), QAccessible::Button);
    // A note of no height still has a box one point tall (half a pixel at zoom 0.5 rounds up).
    EXPECT_GE(children[1]->rect().height(), 1);
    // On screen the counter's box is where the canvas shows it.
    const QPoint centre = view.mapToGlobal((view.canvasRect().topLeft() + QPointF(100, 100) * 0.5).toPoint());
    EXPECT_TRUE(children[0]->rect().contains(centre));
    // The lookup must return the very same interface as the listing, not merely an equal one.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->childAt(centre.x(), centre.y()), children[0]);

    ASSERT_NE(children[0]->actionInterface(), nullptr);
    // Pressing acts like a choice by pointer: it selects the counter alone and leaves the arrow
    // tool for the select tool.
    children[0]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(document.selectedIDs(), QSet<QUuid>{counter.id});
    EXPECT_EQ(document.tool(), EditorTool::select);
    // Read through the interface fetched before the press, so its state has to come from the
    // document as it is now.
    EXPECT_EQ(children[0]->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_TRUE(children[1]->text(QAccessible::Value).isEmpty());
    // Qt's AT-SPI bridge passes no value in words: the description leads with it.
    EXPECT_EQ(children[0]->text(QAccessible::Description),
              QStringLiteral("Selected. Selects it. Arrow keys nudge, Delete removes."));
    // An unselected element has no value to lead with, so its description is the help text alone.
    EXPECT_EQ(children[1]->text(QAccessible::Description), children[1]->text(QAccessible::Help));
}

} // namespace
