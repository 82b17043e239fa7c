#pragma once

#include "Inspector/CanvasInspectorModel.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <memory>

class CanvasChromeState;
class CanvasDocument;
class InspectorButton;
class Preferences;
class QLabel;
class QSlider;
class SliderRow;
struct CanvasSettings;

// Draws a small square preview of a canvas background (the editor's swatch). A picture the swatch
// has to wait for is rendered off the GUI thread, and `landed` is called once it is there.
using BackgroundSwatchPainter =
    std::function<void(QPainter&, const QRectF&, const CanvasSettings&, const QImage& sourceImage,
                       const QPalette&, const std::function<void()>& landed)>;

// The Background row: a swatch, "Background" over the background's name, a chevron; a click opens
// the background picker over the canvas, or closes it when it is open.
class BackgroundRow : public QAbstractButton {
    Q_OBJECT

public:
    BackgroundRow(CanvasDocument& document, CanvasChromeState& chrome, BackgroundSwatchPainter paintSwatch,
                  QWidget* parent = nullptr);

    QString backgroundName() const;
    QSize sizeHint() const override;
    // Follows the settings the section was last built with.
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CanvasDocument& m_document;
    BackgroundSwatchPainter m_paintSwatch;
};

// The canvas section of the Canvas tab: "Canvas" with the Background row and the size panel,
// "Layout" with Padding, the rebalance Inset, Gap (only while an arrangement of two or more
// pictures holds) and "Fit content to padding" (only while something shows). It is rebuilt only
// when its inputs change, not on every edit of the document.
class CanvasInspector : public QWidget {
    Q_OBJECT

public:
    CanvasInspector(CanvasDocument& document, CanvasChromeState& chrome, Preferences& preferences,
                    QWidget* sizePanel, BackgroundSwatchPainter paintSwatch, QWidget* parent = nullptr);
    ~CanvasInspector() override;

    const CanvasInspectorInputs& inputs() const { return m_inputs; }
    BackgroundRow* backgroundRow() const { return m_background; }
    SliderRow* paddingRow() const { return m_padding; }
    SliderRow* gapRow() const { return m_gap; }
    QSlider* insetSlider() const { return m_insetSlider; }
    QLabel* insetValueLabel() const { return m_insetValue; }
    InspectorButton* fitButton() const { return m_fit; }
    // How many times the section took new inputs (tests read it).
    int rebuilds() const { return m_rebuilds; }

private:
    void follow();
    void showInputs();
    void showInset();

    CanvasDocument& m_document;
    CanvasInspectorInputs m_inputs;
    RebalanceInset m_inset;
    BackgroundRow* m_background = nullptr;
    SliderRow* m_padding = nullptr;
    SliderRow* m_gap = nullptr;
    QLabel* m_insetValue = nullptr;
    QSlider* m_insetSlider = nullptr;
    InspectorButton* m_fit = nullptr;
    int m_rebuilds = 0;
};
