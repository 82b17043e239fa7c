#pragma once

#include "Editor/Crop/CropOverlayController.h"

#include <QWidget>
#include <functional>

class CanvasDocument;

// The face of an open crop, laid over the canvas view: outside the crop the element darkens, the
// crop has a white border, a thirds grid and eight grips, all at a steady screen size whatever the
// zoom. Presses go to the crop controller; the overlay lets every event through while no crop is
// open. It follows its parent's size.
class CropOverlay : public QWidget {
    Q_OBJECT

public:
    // `canvasRect` gives where the canvas stands in the parent at the document's zoom.
    CropOverlay(CanvasDocument& document, std::function<QRectF()> canvasRect, QWidget& parent);

    const CropOverlayController& controller() const { return m_controller; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointF canvasPoint(QPointF viewPoint) const;
    void follow();

    CanvasDocument& m_document;
    std::function<QRectF()> m_canvasRect;
    CropOverlayController m_controller;
};
