/*
 * Works out sizes and positions between a canvas and its content, in both directions: a canvas
 * grown around content, content scaled into a given canvas, and a pixel rectangle framed around a
 * subject. Each function depends on its arguments alone, and the last two return none when there
 * is nothing sensible to do.
 */
#include "Document/Layout/CanvasFit.h"

#include <algorithm>
#include <cmath>

// The lock only ever grows one side. Content of 300 × 100 with padding 20 gives 340 × 200; a lock
// of 2 exceeds 1.7, so the width becomes 400 and the origin (50, 50).
CanvasFit::Fitted CanvasFit::fittedCanvas(const QRectF& content, double padding,
                                          std::optional<double> aspectLock) {
    double w = std::max(200.0, content.width() + 2 * padding);
    double h = std::max(200.0, content.height() + 2 * padding);
    if (aspectLock && *aspectLock > 0) {
        const double lock = *aspectLock;
        if (lock > w / h) {
            w = h * lock;
        } else {
            h = w / lock;
        }
    }
    return {QSizeF(w, h), QPointF((w - content.width()) / 2, (h - content.height()) / 2)};
}

std::optional<CanvasFit::Placement> CanvasFit::fitPlacement(const QRectF& content, const QSizeF& canvas,
                                                            double padding) {
    const QRectF available = QRectF(QPointF(0, 0), canvas).adjusted(padding, padding, -padding, -padding);
    if (content.width() <= 0 || content.height() <= 0 || available.width() <= 0 || available.height() <= 0) {
        return std::nullopt;
    }
    // The lower bound wins over fitting, so content more than 20 times too large still overflows
    // the inset area.
    const double scale = std::clamp(
        std::min(available.width() / content.width(), available.height() / content.height()), 0.05, 20.0);
    return Placement{scale, QPointF(canvas.width() / 2, canvas.height() / 2)};
}

std::optional<QRectF> CanvasFit::subjectTarget(const QRectF& subject, double pixelWidth, double pixelHeight,
                                               double margin, std::optional<QRectF> view) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || subject.width() <= 0 || subject.height() <= 0) {
        return std::nullopt;
    }
    if (subject.width() >= 0.97 && subject.height() >= 0.97) {
        return std::nullopt;
    }
    const double m = margin > 0 ? std::min(0.3, margin) : 0.0;
    const QRectF pixels(std::floor(subject.x() * pixelWidth), std::floor(subject.y() * pixelHeight),
                        std::ceil(subject.width() * pixelWidth), std::ceil(subject.height() * pixelHeight));
    // The same pad goes on all sides, taken from the longer one: a 500 × 400 subject with margin
    // 0.1 gets 50 pixels around it and becomes 600 × 500.
    const double pad = std::round(std::max(pixels.width(), pixels.height()) * m);
    const QRectF target = pixels.adjusted(-pad, -pad, pad, pad);
    const QRectF current = view.value_or(QRectF(0, 0, pixelWidth, pixelHeight));
    if (std::abs(target.left() - current.left()) < 1 && std::abs(target.top() - current.top()) < 1 &&
        std::abs(target.right() - current.right()) < 1 && std::abs(target.bottom() - current.bottom()) < 1) {
        return std::nullopt;
    }
    return target;
}
