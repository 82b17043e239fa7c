/*
 * Checks how a canvas view exposes the selected magnifier's source handle to assistive technology.
 * The test builds a document with a picture and a magnifier, shows it in a view and looks the
 * handle up by name among the view's accessible children. Selecting the magnifier makes the handle
 * appear and locking it takes the handle away. In between, the handle's actions are run and their
 * effect is read back through the pointer's gesture and the undo stack.
 */
#include "Document/Document/CanvasDocument.h"
#include "Editor/Files/PictureIntake.h"
#include "Editor/Pointer/CanvasGesture.h"
#include "Editor/View/EditorViewport.h"
#include "Editor/Widgets/Canvas/CanvasPointer.h"
#include "Editor/Widgets/Canvas/CanvasView.h"
#include "support/WaitingAssertions.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QImage sourcePicture() {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(70, 90, 140));
    return image;
}

// The handle among the canvas view's accessible children; none while it is not shown.
QAccessibleInterface* sourceHandle(CanvasView& view) {
    // A null interface skips the loop, so a view without accessibility and a hidden handle both
    // come back as null.
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&view);
    for (int i = 0; canvas && i < canvas->childCount(); ++i)
        if (QAccessibleInterface* child = canvas->child(i);
            child && child->text(QAccessible::Name) == QStringLiteral("Magnifier source"))
            return child;
    return nullptr;
}

TEST(MagnifierSourceAccessibility, TheHandleIsNamedAndMovesByItsActions) {
    CanvasDocument document;
    document.setCanvasSize(800, 600);
    const QUuid shot = document.addImage(sourcePicture(), QPointF(400, 300));
    const QUuid lens = *document.addMagnifier(shot, {380, 280}, {420, 320});
    // Nothing may be selected here, or the first lookup would already find a handle.
    document.setSelectedIDs({});
    EditorViewport viewport(document);
    PictureIntake intake(document);
    CanvasView view(document, viewport, intake);
    view.resize(900, 700);
    // The position check below multiplies by this same 0.5, so the two must change together.
    document.setZoom(0.5);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, stateBoundMs));
    EXPECT_EQ(sourceHandle(view), nullptr) << "no magnifier selected";

    document.selectOnly(lens);
    QAccessibleInterface* handle = sourceHandle(view);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->text(QAccessible::Description), QStringLiteral("Drag to change the magnified area."));
    EXPECT_EQ(handle->role(), QAccessible::Button);
    EXPECT_EQ(handle->parent(), QAccessible::queryAccessibleInterface(&view));
    // On screen it is the 24-point disc around the source point.
    const QPointF source =
        CanvasGesture::magnifierSourcePoint(*view.pointer().gesture().selectedMagnifierSource());
    // Canvas to view to screen: at zoom 0.5 a source at (400, 300) lies (200, 150) from the
    // canvas's top-left corner.
    const QPoint centre = view.mapToGlobal((view.canvasRect().topLeft() + source * 0.5).toPoint());
    EXPECT_TRUE(handle->rect().contains(centre));
    // The width stays 24 although the zoom is 0.5, so the handle does not scale with the canvas;
    // the 1 allows for whole-pixel rounding.
    EXPECT_NEAR(handle->rect().width(), 24, 1);

    QAccessibleActionInterface* actions = handle->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QStringLiteral("Move source left"), QStringLiteral("Move source right"),
                           QStringLiteral("Move source up"), QStringLiteral("Move source down")}));
    struct Case {
        const char* action;
        QPointF moved;
    };
    for (const Case& c : {Case{"Move source left", {-1, 0}}, Case{"Move source right", {1, 0}},
                          Case{"Move source up", {0, -1}}, Case{"Move source down", {0, 1}}}) {
        // Read afresh in each round, because the moves add up: left then right ends where it
        // began.
        const QPointF before =
            CanvasGesture::magnifierSourcePoint(*view.pointer().gesture().selectedMagnifierSource());
        actions->doAction(QString::fromLatin1(c.action));
        const QPointF after =
            CanvasGesture::magnifierSourcePoint(*view.pointer().gesture().selectedMagnifierSource());
        EXPECT_NEAR(after.x() - before.x(), c.moved.x(), 1e-6) << c.action;
        EXPECT_NEAR(after.y() - before.y(), c.moved.y(), 1e-6) << c.action;
        EXPECT_EQ(document.undoStack().last().name, QStringLiteral("Move Magnifier Source"));
    }

    // A locked magnifier has no handle, and the actions of one kept from before do nothing.
    document.updateElement(lens, [](CanvasElement& e) { e.isLocked = true; });
    EXPECT_EQ(sourceHandle(view), nullptr);
    EXPECT_FALSE(handle->isValid());
    // Copied after locking, so the comparison shows only what the action changes and not the lock
    // itself.
    const CanvasElement locked = *document.element(lens);
    actions->doAction(QStringLiteral("Move source left"));
    EXPECT_EQ(*document.element(lens), locked);
}

} // namespace
