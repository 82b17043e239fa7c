#pragma once

#include <QPixmap>
#include <QWidget>

class CanvasDocument;
class EditorViewport;
class PictureDropTarget;
class PictureIntake;

// The workspace's one drawing surface: the backdrop, then the canvas painted by the canvas painter
// at the document's zoom and pan (the same drawing code as every export), its outline and shadow,
// and the drop highlight. Wheel scrolling pans, Ctrl-wheel and pinching zoom about the pointer, and
// pictures dropped on it go to the picture intake.
class CanvasView : public QWidget {
    Q_OBJECT

public:
    CanvasView(CanvasDocument& document, EditorViewport& viewport, PictureIntake& intake,
               QWidget* parent = nullptr);

    // Where the canvas stands in this widget at the current zoom and pan.
    QRectF canvasRect() const;

Q_SIGNALS:
    // A frame of the canvas was painted.
    void framePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintCanvasShadow(QPainter& painter, const QRectF& canvas, double radius);

    CanvasDocument& m_document;
    EditorViewport& m_viewport;
    PictureDropTarget* m_drop = nullptr;
    // The shadow's nine-patch for one corner radius.
    QPixmap m_shadowPatch;
    double m_shadowPatchRadius = -1;
};
