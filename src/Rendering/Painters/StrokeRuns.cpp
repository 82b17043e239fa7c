/*
 * Cuts a path into short runs, strokes each into its own outline and fills those outlines one
 * after another. The path is walked element by element and fed to a builder, which holds the open
 * run, its length so far and whether the line was just cut. A cut is made only when a further
 * segment arrives, so the true ends of a line are never extended. Filling is a separate step that
 * needs only the finished outlines and the mapping to pixels.
 */
#include "Rendering/Painters/StrokeRuns.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace {

// In device pixels, so at pixelScale 2 a run is cut once it passes 500 units.
constexpr double runPixels = 1000;

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// The unit vector along the first of `candidates` that is not (nearly) zero, else zero.
QPointF direction(std::initializer_list<QPointF> candidates) {
    for (QPointF v : candidates) {
        const double l = length(v);
        if (l > 1e-9) {
            return v / l;
        }
    }
    return {};
}

// Each subpath opens with moveTo, add follows for its segments, and take ends the work by closing
// the last run and moving the result out.
class RunBuilder {
public:
    // Any cap but round is stroked flat, square included, since the overlap at cuts is added by
    // hand.
    RunBuilder(const QPen& pen, double pixelScale)
        : m_stroker(pen), m_flat(pen.capStyle() != Qt::RoundCap), m_overlap(1 / pixelScale),
          m_limit(runPixels / pixelScale) {
        if (m_flat) {
            m_stroker.setCapStyle(Qt::FlatCap);
        }
    }

    // Starts a subpath of the line at `point`.
    void moveTo(QPointF point) {
        // The previous subpath really ends here, so its run is closed without an overlap.
        finish(false);
        m_run = {};
        m_run.moveTo(point);
        m_current = point;
        m_cutBefore = false;
    }

    // Adds a segment from the current point to `end`: a line without `controls`, else a cubic
    // curve through them. `startDirection` and `endDirection` are its tangents at the ends.
    void add(QPointF end, const QPointF* controls, QPointF startDirection, QPointF endDirection) {
        // Checked before the segment goes in: segments are never split, so a run may exceed the
        // limit by its last one.
        if (m_runLength > m_limit) {
            finish(true);
        }
        if (m_cutBefore) {
            m_run = {};
            // A flat run starts one device pixel back along the new segment, then returns to the
            // cut point, so a curve still begins where it should.
            m_run.moveTo(m_flat ? m_current - startDirection * m_overlap : m_current);
            if (m_flat) {
                m_run.lineTo(m_current);
            }
            m_cutBefore = false;
        }
        if (controls) {
            m_run.cubicTo(controls[0], controls[1], end);
            // The control polygon is never shorter than its curve, so a curved run is cut early
            // rather than late.
            m_runLength += length(controls[0] - m_current) + length(controls[1] - controls[0]) +
                           length(end - controls[1]);
        } else {
            m_run.lineTo(end);
            m_runLength += length(end - m_current);
        }
        m_current = end;
        m_endDirection = endDirection;
    }

    // Strokes the run built so far; `cut` when the line goes on in a next run.
    void finish(bool cut) {
        // A lone moveTo is one element and has nothing to stroke.
        if (m_run.elementCount() > 1) {
            if (cut && m_flat) {
                m_run.lineTo(m_current + m_endDirection * m_overlap);
            }
            QPainterPath outline = m_stroker.createStroke(m_run);
            m_runs.bounds |= outline.controlPointRect();
            m_runs.outlines.append(std::move(outline));
        }
        m_run = {};
        m_runLength = 0;
        m_cutBefore = cut;
    }

    StrokeRuns take() {
        finish(false);
        return std::move(m_runs);
    }

private:
    QPainterPathStroker m_stroker;
    bool m_flat;
    double m_overlap;
    double m_limit;
    StrokeRuns m_runs;
    QPainterPath m_run;
    QPointF m_current;
    QPointF m_endDirection;
    double m_runLength = 0;
    bool m_cutBefore = false;
};

} // namespace

StrokeRuns strokeRuns(const QPainterPath& line, const QPen& pen, double pixelScale) {
    // The scale is a divisor in the builder, so an unusable one counts as 1.
    RunBuilder builder(pen, pixelScale > 0 && std::isfinite(pixelScale) ? pixelScale : 1);
    QPointF current;
    for (int i = 0; i < line.elementCount(); ++i) {
        const QPainterPath::Element element = line.elementAt(i);
        const QPointF point = element;
        switch (element.type) {
        case QPainterPath::MoveToElement:
            builder.moveTo(point);
            break;
        case QPainterPath::LineToElement: {
            const QPointF along = direction({point - current});
            builder.add(point, nullptr, along, along);
            break;
        }
        case QPainterPath::CurveToElement: {
            // A curve takes three elements; if the path ends inside one, the runs built so far are
            // returned.
            if (i + 2 >= line.elementCount()) {
                return builder.take();
            }
            const QPointF controls[2] = {point, line.elementAt(i + 1)};
            const QPointF end = line.elementAt(i + 2);
            // A control point may coincide with an end, leaving no tangent there. From (0,0) with
            // controls (0,0) and (10,0), the start direction comes from the second control: (1,0).
            builder.add(end, controls,
                        direction({controls[0] - current, controls[1] - current, end - current}),
                        direction({end - controls[1], end - controls[0], end - current}));
            // Skips the two data elements; continue keeps the first control point from becoming
            // the current point.
            i += 2;
            current = end;
            continue;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
        current = point;
    }
    return builder.take();
}

void fillStrokeRuns(QImage& picture, const QTransform& toPixels, const StrokeRuns& runs,
                    const QColor& color) {
    if (picture.isNull() || runs.outlines.isEmpty() || !color.isValid()) {
        return;
    }
    QColor opaque = color;
    opaque.setAlpha(255);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toPixels);
    for (const QPainterPath& outline : runs.outlines) {
        painter.fillPath(outline, opaque);
    }
    if (color.alpha() < 255) {
        // The rectangle is in the picture's own coordinates, so the mapping must go first.
        // DestinationIn then scales everything already there: alpha 128 leaves about half, the
        // same where runs overlap, and would fade any other content too.
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, color.alpha()));
    }
}
