#pragma once

#include <QList>
#include <QWidget>

class CanvasChromeState;
class CanvasExpansionBanner;
class CanvasExpansionSuggestion;
class CanvasDocument;
class CanvasReadout;
class CanvasView;
class EditorViewport;
class FloatingControls;
class PictureIntake;
class ProgressBadge;
class ShortcutStore;
class SizeBadge;
class ToolbarDragHandle;

// The canvas area of the editor: the canvas view filling it, the floating controls in the
// bottom-right corner, the progress badges at the top centre, the size badge and the canvas
// expansion banner along the bottom, and the drag-out handle at the bottom centre below them all.
// It tells the viewport its size.
class WorkspaceView : public QWidget {
    Q_OBJECT

public:
    WorkspaceView(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake,
                  CanvasChromeState& chrome, CanvasReadout& readout, ShortcutStore& shortcuts,
                  QWidget* parent = nullptr);

    CanvasView& canvasView() const { return *m_canvas; }
    FloatingControls& floatingControls() const { return *m_controls; }
    SizeBadge& sizeBadge() const { return *m_badge; }
    CanvasExpansionBanner& expansionBanner() const { return *m_expansionBanner; }
    // The style bar, which belongs to a library above this one: it floats centred 10 points below
    // the top edge, as wide as it asks to be up to the workspace's width less 24 points (beyond
    // that it scrolls). The workspace takes ownership.
    void setStyleBar(QWidget* bar);
    QWidget* styleBar() const { return m_styleBar; }
    // A bar that stands in the stack under the canvas (the first-use tip, the tool hint), below the
    // size badge, in the order added, top to bottom. Hidden bars take no room; each shows and hides
    // itself. The workspace takes ownership.
    void addBottomBar(QWidget* bar);
    // The notice panel, the top row of that stack and never over the style bar; it shows and hides
    // itself. Given back with nullptr: the caller takes it elsewhere.
    void setNotice(QWidget* notice);
    QWidget* notice() const { return m_notice; }
    // A progress badge: at the top centre, its capsule 58 points below the top edge, under the
    // style bar; the badges shown stand one below the other (40 points apart), in the order added,
    // and never move the stack under the canvas. It starts hidden; its owner shows and hides it.
    // The workspace takes ownership.
    void addProgressBadge(ProgressBadge* badge);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeOverlays();
    void placeNotice(int stackTop);

    EditorViewport& m_viewport;
    CanvasView* m_canvas = nullptr;
    FloatingControls* m_controls = nullptr;
    SizeBadge* m_badge = nullptr;
    CanvasExpansionSuggestion* m_expansion = nullptr;
    CanvasExpansionBanner* m_expansionBanner = nullptr;
    QWidget* m_styleBar = nullptr;
    QWidget* m_notice = nullptr;
    QList<QWidget*> m_bottomBars;
    QList<ProgressBadge*> m_progressBadges;
    ToolbarDragHandle* m_dragHandle = nullptr;
};
