#pragma once

#include "Settings/ShortcutBindings.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What this build can do, built afresh on every call from the program's own tables, the current
// shortcut bindings and the image writers this computer has; nothing is cached.

// The manifest of "features --json".
QJsonObject featuresManifest(const ShortcutBindings& bindings = ShortcutBindings::shared());
// The lines of "features", without line feeds.
QStringList featuresText();
// One row of the text: the label in a 22-character column, two spaces, the value.
void appendFeatureRow(const QString& label, const QString& value, QStringList& lines);
