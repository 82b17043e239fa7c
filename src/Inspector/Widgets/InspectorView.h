#pragma once

#include "Inspector/InspectorTab.h"
#include "Inspector/Widgets/CanvasInspector.h"

#include <QWidget>

class CanvasChromeState;
class CanvasDocument;
class LayersInspector;
class Preferences;
class QButtonGroup;
class QFrame;
class QScrollArea;
class QStackedWidget;
class SelectionInspector;

// The inspector panel: a two-way tab switch (Canvas, Layers) over a scroll area. The Canvas tab
// shows the selection section and a divider while anything is selected, then the canvas section;
// the Layers tab lists every element. Each request for the canvas size controls brings the Canvas
// tab forward. It starts on the Canvas tab, and comes back on it each time it shows again.
class InspectorView : public QWidget {
    Q_OBJECT

public:
    InspectorView(CanvasDocument& document, CanvasChromeState& chrome, Preferences& preferences,
                  QWidget* sizePanel, BackgroundSwatchPainter paintSwatch, QWidget* parent = nullptr);

    InspectorTab tab() const { return m_tab; }
    void setTab(InspectorTab tab);
    QAbstractButton* tabButton(InspectorTab tab) const;
    SelectionInspector& selectionInspector() const { return *m_selection; }
    CanvasInspector& canvasInspector() const { return *m_canvas; }
    LayersInspector& layersInspector() const { return *m_layers; }
    // Whether the selection section and its divider show on the Canvas tab.
    bool showsSelection() const;

protected:
    // Showing the panel again starts on the Canvas tab.
    void showEvent(QShowEvent* event) override;

private:
    void followSelection();

    CanvasDocument& m_document;
    InspectorTab m_tab = InspectorTab::canvas;
    QButtonGroup* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    SelectionInspector* m_selection = nullptr;
    QFrame* m_selectionDivider = nullptr;
    CanvasInspector* m_canvas = nullptr;
    LayersInspector* m_layers = nullptr;
};
