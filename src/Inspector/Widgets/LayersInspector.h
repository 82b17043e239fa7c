#pragma once

#include "Inspector/LayersModel.h"

#include <QWidget>

class CanvasDocument;
class QLabel;
class QToolButton;
class QVBoxLayout;

// One row of the Layers tab: the element's symbol (in its colour when it takes one), its title,
// and the visibility and lock buttons. A click selects (Shift or Ctrl: adds or removes), a double
// click selects and starts typing into a note, the context menu reorders, duplicates or deletes.
class LayerRow : public QWidget {
    Q_OBJECT

public:
    LayerRow(CanvasDocument& document, const LayerRowState& state, QWidget* parent = nullptr);

    const LayerRowState& state() const { return m_state; }
    // Takes the row's new state; the row repaints only when it differs.
    void setState(const LayerRowState& state);
    QToolButton* visibilityButton() const { return m_visibility; }
    QToolButton* lockButton() const { return m_lock; }
    // The row's default action for assistive tools: selects the element alone.
    void selectFromAssistiveTool();
    // How many times the row took a new state and repainted (tests read it).
    int redraws() const { return m_redraws; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showState();

    CanvasDocument& m_document;
    LayerRowState m_state;
    QToolButton* m_visibility = nullptr;
    QToolButton* m_lock = nullptr;
    int m_redraws = 0;
};

// The Layers tab: a header with the count, then one row per element, the front-most first; an
// empty canvas shows a short help text instead.
class LayersInspector : public QWidget {
    Q_OBJECT

public:
    explicit LayersInspector(CanvasDocument& document, QWidget* parent = nullptr);

    QList<LayerRow*> rows() const { return m_rows; }
    QLabel* countLabel() const { return m_count; }
    QLabel* emptyText() const { return m_empty; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();

    CanvasDocument& m_document;
    QLabel* m_count = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_rowColumn = nullptr;
    QList<LayerRow*> m_rows;
    // The rows lag behind the document while the list is hidden.
    bool m_stale = false;
};
