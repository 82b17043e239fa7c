#pragma once

#include <QString>

class QWidget;

// A section's heading in the shortcut views: its symbol (named as `symbol(ShortcutGroup)` names
// them), then its title in upper case, both in the secondary text colour. The symbol's label is
// named "sectionSymbol"; a name without a drawing shows the title alone.
QWidget* shortcutSectionTitle(const QString& title, const QString& symbol, QWidget* parent);
