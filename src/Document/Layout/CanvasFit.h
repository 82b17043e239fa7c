#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The size rules that fit a canvas around its content, and the framing rules of a rebalance. Pure.
struct CanvasFit {
    enum class Edge { width, height };

    struct Fitted {
        QSizeF size;
        // Where the content's top-left corner goes so it sits centred in the new canvas.
        QPointF origin;
    };

    // The canvas for `content` plus `padding` on every side, at least 200 per side, grown to the aspect
    // lock (width / height) when one is given. No upper limit.
    static Fitted fittedCanvas(const QRectF& content, double padding, std::optional<double> aspectLock);

    struct Placement {
        double scale = 1;
        QPointF centre;
    };

    // The uniform scale (0.05...20) and centre that fit `content` inside the canvas inset by
    // `padding`; none when either has no area.
    static std::optional<Placement> fitPlacement(const QRectF& content, const QSizeF& canvas, double padding);

    // The pixel rectangle of the source that shows `subject` (a unit rectangle) with an even margin of
    // `margin` × its longer side (0...0.3) on every side; none when the subject fills the picture or
    // the current `view` (pixels; the whole picture when none) is already within one pixel of it. The
    // result may reach outside the picture: those sides are painted in.
    static std::optional<QRectF> subjectTarget(const QRectF& subject, double pixelWidth, double pixelHeight,
                                               double margin, std::optional<QRectF> view);
};
