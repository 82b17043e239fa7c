#pragma once

#include "Inspector/StyleBarControls.h"

class CanvasDocument;
class EditorActions;

// The style bar's object actions: the More actions menu (Align, Arrange, the picture commands,
// Duplicate, Reset Rotation, Lock) and the Delete button. Worked out afresh each time the menu
// opens. The picture commands come from the editor's actions table when one is given.
class StyleBarActionsMenu {
public:
    StyleBarActionsMenu(CanvasDocument& document, EditorActions* actions = nullptr);

    QList<StyleMenuEntry> entries() const;
    StyleButtonSpec deleteButton(const QString& deleteKeyHint) const;

    // Reset Rotation is offered while a selected element is turned.
    bool canResetRotation() const;
    // Records "Reset Rotation".
    void resetRotation() const;

private:
    QList<StyleMenuEntry> imageCommands() const;

    CanvasDocument& m_document;
    EditorActions* m_actions;
};
