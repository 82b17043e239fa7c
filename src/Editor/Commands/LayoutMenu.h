#pragma once

#include "Document/Layout/LayoutSpacing.h"

#include <QList>
#include <QString>
#include <functional>

class CanvasDocument;

// The "Layout" pull-down of the style bar as data: its button and its items, each calling the
// document directly. The widget that shows it belongs to the editor.
struct LayoutMenuItem {
    enum class Role { command, divider, submenu };

    Role role = Role::command;
    QString title;
    QString iconName; // a freedesktop icon theme name
    QString symbol;   // our own drawing where the theme has no such icon ("square.grid.2x2")
    QString accessibilityID;
    bool enabled = true;
    std::function<void()> action;
    QList<LayoutMenuItem> children;
};

struct LayoutMenu {
    static constexpr const char* title = "Layout";
    static constexpr const char* iconName = "view-grid";
    static constexpr const char* toolTip = "Lay the selected screenshots out together";
    static constexpr const char* accessibilityID = "stylebar.layout";

    // Built anew each time the menu opens, so the Spacing submenu follows the held arrangement.
    // `tidyUpKeyHint` is the tidy-up command's key hint (" (key)"), or empty.
    static QList<LayoutMenuItem> items(CanvasDocument& document, const QString& tidyUpKeyHint);
};
