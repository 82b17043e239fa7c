#pragma once

#include "Document/Element/CanvasElement.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;
struct CanvasContent;

// A dragged element painted once and then moved as a picture: while only its position changes,
// each frame copies the picture (shadow and all) to where the element now stands instead of
// painting the element again. A picture moves in whole device pixels only, so that it shows
// exactly what painting the element there would; the few last-used sub-pixel phases are kept.
class MovingElementSprite {
public:
    // Whether the element looks the same wherever it stands, so that a picture of it can move.
    static bool movesAsPicture(const CanvasElement& element);

    // Paints `content` (this one element at the view's zoom, nothing beneath it) into the picture.
    // `element` is the document's own element, `zoom` the view's and `ratio` its device pixel ratio.
    void render(const CanvasContent& content, const CanvasElement& element, double zoom, qreal ratio);
    void reset() { m_pictures.clear(); }

    // Whether a picture shows `element` where it stands: the same element with the same look,
    // moved by whole device pixels.
    bool shows(const CanvasElement& element) const;
    // What `element` covers, in view points from the canvas origin, when it has the look of the
    // pictures (at another sub-pixel phase, one device pixel more all round); none otherwise.
    std::optional<QRectF> area(const CanvasElement& element) const;
    // Draws the picture for `element` with the canvas's top-left corner at `origin`, kept within
    // `canvas` (the canvas's rounded shape there, whose straight inner part is `inner`).
    void paint(QPainter& painter, QPointF origin, const CanvasElement& element, const QPainterPath& canvas,
               const QRectF& inner) const;

private:
    struct Picture {
        CanvasElement element; // as it stood when painted
        QPixmap pixmap;
        QPointF topLeft; // view points from the canvas origin
    };
    static constexpr std::size_t keptPhases = 4;

    bool looksLike(const CanvasElement& element) const;
    // The element's move from where the picture was painted, in device pixels.
    QPointF pixelShift(const Picture& picture, const CanvasElement& element) const;
    const Picture* exactPicture(const CanvasElement& element) const;

    std::vector<Picture> m_pictures; // the most recently used last
    double m_zoom = 1;
    qreal m_ratio = 1;
};
