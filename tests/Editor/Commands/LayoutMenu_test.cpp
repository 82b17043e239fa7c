/*
 * Checks the layout menu as a list of items built from the document: its titles and order, the ids
 * of the spacing entries, and when spacing can be used. Items are found by their place in the
 * list, and running an item's action changes the document that the next list is built from.
 */
#include "Document/DocumentFixture.h"
#include "Editor/Commands/LayoutMenu.h"

namespace {

// Flattens one level to titles with "-" for a divider. Submenus are not entered, so their children
// need a call of their own.
QStringList titles(const QList<LayoutMenuItem>& items) {
    QStringList list;
    for (const LayoutMenuItem& item : items) {
        list.append(item.role == LayoutMenuItem::Role::divider ? QStringLiteral("-") : item.title);
    }
    return list;
}

} // namespace

using LayoutMenuTest = DocumentTest;

TEST_F(LayoutMenuTest, ItemsInOrderWithTheKeyHint) {
    EXPECT_EQ(titles(LayoutMenu::items(*document, QStringLiteral(" (T)"))),
              (QStringList{"Grid", "Row", "Column", "Before / After", "Before / After with Labels", "-",
                           "Spacing", "-", "Tidy Up Screenshots (T)"}));
    EXPECT_EQ(LayoutMenu::items(*document, QString()).last().title, QStringLiteral("Tidy Up Screenshots"));
    const LayoutMenuItem spacing = LayoutMenu::items(*document, QString())[6];
    EXPECT_EQ(titles(spacing.children), (QStringList{"Tight", "Normal", "Roomy"}));
    EXPECT_EQ(spacing.accessibilityID, QStringLiteral("layout.spacing"));
    EXPECT_EQ(spacing.children[2].accessibilityID, QStringLiteral("layout.spacing.roomy"));
}

TEST_F(LayoutMenuTest, SpacingIsAvailableOnlyWithALayoutArrangement) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QUuid a = add(CanvasElementKind::ofImage(picture));
    const QUuid b = add(CanvasElementKind::ofImage(picture));
    add(CanvasElementKind::ofImage(picture), QPointF(900, 700));
    document->setSelectedIDs({a, b});
    // Two selected pictures are not enough; Spacing needs an arrangement first. The list is built
    // anew for every check, since an item keeps the state it was built with.
    EXPECT_FALSE(LayoutMenu::items(*document, QString())[6].enabled);

    // "Before / After with Labels" arranges only the two selected pictures and captions them.
    LayoutMenu::items(*document, QString())[4].action();
    // A selection is a set and has no order, yet the targets come out in the order in which the
    // pictures were added. The third picture is left out.
    EXPECT_EQ(document->arrangement()->targets, (QList<QUuid>{a, b}));
    EXPECT_EQ(document->arrangement()->dressing.size(), 3);
    EXPECT_TRUE(LayoutMenu::items(*document, QString())[6].enabled);
    LayoutMenu::items(*document, QString())[6].children[0].action();
    EXPECT_EQ(document->settings().gap, 8);

    // Setting the padding directly is enough to make Spacing unavailable again.
    document->setPadding(10);
    EXPECT_FALSE(LayoutMenu::items(*document, QString())[6].enabled);
}
