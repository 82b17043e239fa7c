#pragma once

#include <QList>
#include <QString>

// One place in a menu: a command of the actions table, a submenu (a command id with children) or,
// with an empty id, a divider. "file.openRecent" is filled with the recent canvases when shown.
struct MenuEntry {
    QString id;
    QList<MenuEntry> children;

    bool isSeparator() const { return id.isEmpty(); }
    bool isSubmenu() const { return !children.isEmpty() || id == QStringLiteral("file.openRecent"); }
};

struct MenuSpec {
    QString title;
    QList<MenuEntry> entries;
};

// The editor window's menu bar, left to right: File, Edit, Capture, Arrange, View, Help.
const QList<MenuSpec>& editorMenuBar();

// The toolbar's capture and share pull-downs.
const QList<MenuEntry>& toolbarCaptureEntries();
const QList<MenuEntry>& toolbarShareEntries();
