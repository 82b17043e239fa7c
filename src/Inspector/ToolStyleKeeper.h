#pragma once

#include "Document/Document/EditorTool.h"
#include "Document/Document/StyleSnapshot.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

class CanvasDocument;
class Preferences;

// Carries the per-tool style memory over to the next start of the program, so that each drawing
// tool starts with the style it was last used with. The memory goes into the preferences under
// "vistrola.toolStyles" as a data value: a compact JSON object from tool words ("arrow") to style
// snapshots, the tool in hand with its style as it stands. It is written a moment after the tool or
// the style changes, and at once by `write` and when the keeper goes. What does not read (a tool
// word this build does not know, a damaged snapshot) is left in the stored value as it is. Several
// copies of the program share the value: each writes only the tools it used since it read them.
class ToolStyleKeeper : public QObject {
    Q_OBJECT

public:
    static inline const QString preferenceKey = QStringLiteral("vistrola.toolStyles");

    // Fills the document's memory from the preferences; tools it remembers already keep their style.
    ToolStyleKeeper(CanvasDocument& document, Preferences& preferences, QObject* parent = nullptr);
    ~ToolStyleKeeper() override;

    void write();

private:
    void load();
    QJsonObject storedObject() const;

    CanvasDocument& m_document;
    Preferences& m_preferences;
    // Each tool's style as this copy last read or wrote it.
    QHash<EditorTool, StyleSnapshot> m_written;
    QTimer m_pendingWrite;
};
