/*
 * Decides what the editor toolbar shows and says, as plain ids, tools and strings that a widget
 * can be built from. The functions keep no state between calls apart from the fixed tool order, so
 * the caller asks again when the content, a key binding or the inspector changes.
 */
#include "Editor/Commands/EditorToolbarItems.h"

#include "Settings/ShortcutStore.h"

namespace EditorToolbarItems {

QList<QString> itemIDs(bool hasContent) {
    // Without content a single stretch follows the two buttons and keeps them to the left; with
    // content a stretch on each side centres the tools.
    if (!hasContent) {
        return {QStringLiteral("editor.capture"), QStringLiteral("editor.import"), QStringLiteral("space")};
    }
    return {QStringLiteral("editor.capture"),  QStringLiteral("editor.import"),
            QStringLiteral("space"),           QStringLiteral("editor.tools"),
            QStringLiteral("space"),           QStringLiteral("editor.share"),
            QStringLiteral("editor.inspector")};
}

const QList<EditorTool>& tools() {
    static const QList<EditorTool> order{EditorTool::select,    EditorTool::arrow,     EditorTool::line,
                                         EditorTool::rectangle, EditorTool::ellipse,   EditorTool::draw,
                                         EditorTool::highlight, EditorTool::text,      EditorTool::counter,
                                         EditorTool::blur,      EditorTool::magnifier, EditorTool::emoji};
    return order;
}

QString toolToolTip(EditorTool tool, ShortcutStore& shortcuts) {
    // A tool whose raw value matches no shortcut action shows its hint alone.
    const std::optional<ShortcutAction> action = shortcutActionFromRawValue(editorToolShortcutAction(tool));
    return editorToolHint(tool) + (action ? shortcuts.keyHintSuffix(*action) : QString());
}

QString inspectorToolTip(bool inspectorShown) {
    return inspectorShown ? QStringLiteral("Hide inspector") : QStringLiteral("Show inspector");
}

} // namespace EditorToolbarItems
