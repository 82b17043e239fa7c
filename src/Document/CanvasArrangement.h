#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <optional>

// The multi-image layouts. Their words are stored by the command line and shown in menus.
enum class ImageLayout { grid, row, column, beforeAfter };

QString imageLayoutRawValue(ImageLayout layout);
std::optional<ImageLayout> imageLayoutFromRawValue(const QString& text);
QList<ImageLayout> allImageLayouts();

// The columns a layout uses for n pictures.
int imageLayoutColumns(ImageLayout layout, int count);

// The last multi-image arrangement of a canvas: enough to run it again when the gap or the canvas
// size changes while its pictures are still where it put them.
struct CanvasArrangement {
    enum class Kind {
        layout, // made by arrange: uses `layout` and `labels`
        tidy,   // made by tidy up: a grid without labels
        fitted, // left by a trim: running it only trims again
    };

    Kind kind = Kind::fitted;
    ImageLayout layout = ImageLayout::grid;
    bool labels = false;
    // The canvas size the layout is computed for; kept when the canvas is later trimmed.
    std::optional<QSizeF> canvasSize;
    bool trimsCanvas = false;
    // The pictures in cell order, with their sizes when the arrangement was made.
    QList<QUuid> targets;
    QList<QSizeF> sizes;
    // Divider and captions the solver added; removed before each run.
    QList<QUuid> dressing;
    // Each target's bounding box right after the last run.
    QList<QRectF> applied;

    static CanvasArrangement fitted();
    static CanvasArrangement makeLayout(ImageLayout layout, bool labels);
    static CanvasArrangement makeTidy();

    bool operator==(const CanvasArrangement& other) const = default;
};

// The frames of `sizes` laid out in `area`: each picture scaled on its own into its cell, rows
// centred horizontally, the block centred vertically. Pure.
QList<QRectF> layoutFrames(const QList<QSizeF>& sizes, ImageLayout layout, const QRectF& area, double gap);
