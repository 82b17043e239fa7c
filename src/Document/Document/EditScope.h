#pragma once

#include "Document/Document/CanvasDocument.h"

#include <optional>

// One edit of the user's that writes the document many times (a drag, a slider stroke, a key press
// in a quick run) as one undo step: the step is recorded when the scope opens, before any write,
// and every step recorded inside (a command run as part of the edit) folds into it when the scope
// closes. With a merge key the edit folds into the latest step instead when that step came from
// an edit of the same key a moment before, as QUndoCommand::mergeWith does.
class EditScope {
public:
    EditScope(CanvasDocument& document, const QString& name,
              const std::optional<CanvasDocument::UndoMerge>& merge = std::nullopt);
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    CanvasDocument& m_document;
    QString m_name;
    CanvasDocument::UndoMark m_mark;
};
