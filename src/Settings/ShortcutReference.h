#pragma once

#include "Settings/ShortcutBindings.h"
#include "Settings/ShortcutCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One row of the shortcut reference sheet. A row made from a command has its one key text ("—"
// when the key was removed); a fixed row may list several ways to trigger it.
struct ShortcutItem {
    QStringList keys;
    QString title;
    std::optional<QString> detail;
    std::optional<ShortcutAction> action;

    // The command's case name, or the keys joined with "|" followed by the title.
    QString id() const;

    // The three rows of the welcome card: the Select, Arrow and Text keys, Zoom to fit, Export PNG.
    static QList<ShortcutItem>
    welcomeEssentials(const ShortcutBindings& bindings = ShortcutBindings::shared());

    friend bool operator==(const ShortcutItem&, const ShortcutItem&) = default;
};

// One group of rows of the sheet; identified by its title.
struct ShortcutSection {
    QString title;
    QString symbol;
    QList<ShortcutItem> items;

    QString id() const { return title; }

    // The whole sheet, built afresh from the current bindings: per group its commands, then its
    // fixed rows; a group without rows is left out.
    static QList<ShortcutSection> all(const ShortcutBindings& bindings = ShortcutBindings::shared());
    // The rows whose title, detail or key texts contain the query (spaces and tabs around it
    // ignored, case ignored); sections that keep no row are left out.
    static QList<ShortcutSection> filtered(const QString& query,
                                           const ShortcutBindings& bindings = ShortcutBindings::shared());
    // The keys that cannot be rebound, listed under a group.
    static QList<ShortcutItem> fixedRows(ShortcutGroup group);

    friend bool operator==(const ShortcutSection&, const ShortcutSection&) = default;
};
