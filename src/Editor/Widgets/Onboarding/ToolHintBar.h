#pragma once

#include "Document/Document/EditorTool.h"

#include <QWidget>

class KeyCaps;
class QLabel;
class ShortcutStore;

// The one-line capsule under the canvas that says what the armed tool expects: the tool's symbol,
// its hint with " · Esc to select" (or, while a click of the tool only deselects, that), and the
// tool's key as a key cap when it has one. It follows rebindings at once and lets every click
// through to the canvas; the host decides when it shows.
class ToolHintBar : public QWidget {
    Q_OBJECT

public:
    explicit ToolHintBar(ShortcutStore& shortcuts, QWidget* parent = nullptr);

    // `clickDeselects`: a click of the tool now only clears the selection.
    void setTool(EditorTool tool, bool clickDeselects = false);
    EditorTool tool() const { return m_tool; }
    QString hintText() const;
    // The tool's key as shown; empty when the tool's command has no key.
    QStringList shownKeys() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ShortcutStore& m_shortcuts;
    EditorTool m_tool = EditorTool::select;
    bool m_clickDeselects = false;
    QLabel* m_symbol = nullptr;
    QLabel* m_hint = nullptr;
    KeyCaps* m_key = nullptr;
};
