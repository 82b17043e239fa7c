/*
 * Builds the Layout pull-down as a list of items: the image layouts, the Spacing submenu and the
 * tidy-up command, with dividers between them. Building changes nothing in the document; each
 * item's action calls it when chosen. The actions keep a plain pointer to the document, so it must
 * outlive the returned items.
 */
#include "Editor/Commands/LayoutMenu.h"

#include "Document/Document/CanvasDocument.h"

QList<LayoutMenuItem> LayoutMenu::items(CanvasDocument& document, const QString& tidyUpKeyHint) {
    CanvasDocument* doc = &document;
    // Fills in only what differs between commands; the role, the enabled flag and the empty
    // accessibility id keep their defaults.
    const auto command = [](QString title, QString icon, QString symbol, std::function<void()> action) {
        LayoutMenuItem item;
        item.title = std::move(title);
        item.iconName = std::move(icon);
        item.symbol = std::move(symbol);
        item.action = std::move(action);
        return item;
    };
    QList<LayoutMenuItem> items;
    for (ImageLayout layout : allCases<ImageLayout>()) {
        // Menu order follows allCases. With no default case, a layout added to the enum gets no
        // item until it has a case here.
        switch (layout) {
        case ImageLayout::grid:
            items.append(command(imageLayoutTitle(layout), QStringLiteral("view-grid"),
                                 QStringLiteral("square.grid.2x2"),
                                 [doc] { doc->arrange(ImageLayout::grid, false, true); }));
            break;
        case ImageLayout::row:
            items.append(command(imageLayoutTitle(layout), QStringLiteral("view-split-left-right"),
                                 QStringLiteral("rectangle.split.3x1"),
                                 [doc] { doc->arrange(ImageLayout::row, false, true); }));
            break;
        case ImageLayout::column:
            items.append(command(imageLayoutTitle(layout), QStringLiteral("view-split-top-bottom"),
                                 QStringLiteral("rectangle.split.1x2"),
                                 [doc] { doc->arrange(ImageLayout::column, false, true); }));
            break;
        case ImageLayout::beforeAfter:
            items.append(command(imageLayoutTitle(layout), QStringLiteral("object-flip-horizontal"),
                                 QStringLiteral("rectangle.lefthalf.inset.filled.arrow.left"),
                                 [doc] { doc->arrange(ImageLayout::beforeAfter, false, true); }));
            // The one layout with two items; the second passes true where the others pass false,
            // which asks for the labels.
            items.append(command(QStringLiteral("Before / After with Labels"), QStringLiteral("insert-text"),
                                 QStringLiteral("textformat"),
                                 [doc] { doc->arrange(ImageLayout::beforeAfter, true, true); }));
            break;
        }
    }
    // The values follow the member order of LayoutMenuItem, so the sixth, true, is enabled.
    // Reordering the struct's members would break this line and the second divider below.
    items.append(LayoutMenuItem{LayoutMenuItem::Role::divider, {}, {}, {}, {}, true, {}, {}});

    LayoutMenuItem spacing;
    spacing.role = LayoutMenuItem::Role::submenu;
    spacing.title = QStringLiteral("Spacing");
    spacing.iconName = QStringLiteral("format-justify-fill");
    spacing.symbol = QStringLiteral("arrow.left.and.right.text.horizontal");
    spacing.accessibilityID = QStringLiteral("layout.spacing");
    // Read once while the list is built, so a list kept after the arrangement changes would show
    // an outdated state.
    spacing.enabled = document.hasLayoutArrangement();
    for (const LayoutSpacing& preset : layoutSpacings()) {
        LayoutMenuItem item;
        item.title = preset.title;
        // The id comes from the title: a preset titled "Tight" would get "layout.spacing.tight",
        // so retitling a preset changes its id.
        item.accessibilityID = QStringLiteral("layout.spacing.") + preset.title.toLower();
        // Copied so that the action holds the number itself and does not depend on the preset.
        const double gap = preset.gap;
        item.action = [doc, gap] { doc->setSpacing(gap); };
        spacing.children.append(item);
    }
    items.append(spacing);
    items.append(LayoutMenuItem{LayoutMenuItem::Role::divider, {}, {}, {}, {}, true, {}, {}});
    // The hint is joined on directly, so it has to bring its own leading space.
    items.append(command(QStringLiteral("Tidy Up Screenshots") + tidyUpKeyHint,
                         QStringLiteral("view-sort-ascending"), QStringLiteral("rectangle.3.group"),
                         [doc] { doc->tidyUp(true, true); }));
    return items;
}
