#include "Rendering/Painters/StrokeRuns.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <gtest/gtest.h>
#include <random>

namespace {

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The pen the highlighter uses and the one freehand drawing uses.
const QPen flatPen(QColor(250, 220, 40), 12, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
const QPen roundPen(QColor(250, 220, 40), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

// A scribble through random points, smoothed through midpoints as strokes are.
QPainterPath scribble(int count, QRectF area) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> unit(0, 1);
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        points.append(QPointF(area.left() + area.width() * unit(generator),
                              area.top() + area.height() * unit(generator)));
    }
    QPainterPath path(points[0]);
    for (int i = 2; i < points.size(); ++i) {
        path.quadTo(points[i - 1], (points[i - 1] + points[i]) / 2);
    }
    path.lineTo(points.last());
    return path;
}

// `line` stroked with `pen` and filled as one outline, at twice the size.
QImage filledWhole(QSize size, const QPainterPath& line, const QPen& pen) {
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.fillPath(QPainterPathStroker(pen).createStroke(line), pen.color());
    return image;
}

QPainterPath straight(QPointF from, QPointF to, int pieces) {
    QPainterPath path(from);
    for (int i = 1; i <= pieces; ++i) {
        path.lineTo(from + (to - from) * i / pieces);
    }
    return path;
}

TEST(StrokeRuns, AShortStrokeIsOneRunFilledAsItsWholeOutline) {
    const QPainterPath line = scribble(12, QRectF(20, 20, 60, 40));
    for (const QPen& pen : {flatPen, roundPen}) {
        const StrokeRuns runs = strokeRuns(line, pen, 2);
        ASSERT_EQ(runs.outlines.size(), 1);
        const QImage whole = filledWhole(QSize(200, 160), line, pen);
        QImage inRuns = blank(QSize(200, 160));
        fillStrokeRuns(inRuns, QTransform::fromScale(2, 2), runs, pen.color());
        EXPECT_EQ(inRuns, whole);
        EXPECT_TRUE(runs.bounds.contains(QPainterPathStroker(pen).createStroke(line).boundingRect()));
    }
}

TEST(StrokeRuns, ALongScribbleIsCutIntoShortRunsThatCoverWhatTheWholeOutlineCovers) {
    const QPainterPath line = scribble(400, QRectF(20, 20, 260, 160));
    const StrokeRuns runs = strokeRuns(line, flatPen, 2);
    // Each run stops soon after a thousand device pixels of its centre line.
    const int thousands = int(2 * line.length() / 1000);
    EXPECT_GE(runs.outlines.size(), thousands / 2);
    EXPECT_LE(runs.outlines.size(), 2 * thousands);

    const QImage whole = filledWhole(QSize(600, 400), line, flatPen);
    QImage inRuns = blank(QSize(600, 400));
    fillStrokeRuns(inRuns, QTransform::fromScale(2, 2), runs, flatPen.color());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            differing += std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(inRuns.pixel(x, y))) > 64 ? 1 : 0;
        }
    }
    // Only edge pixels where outlines cross may be shaded a little differently.
    EXPECT_LT(differing, whole.width() * whole.height() / 1000);
}

TEST(StrokeRuns, CutsLeaveNoSeamAndTheEndsStayWhereThePenPutsThem) {
    struct Case {
        QPen pen;
        double reach; // how far past the line's ends the ink goes
    };
    for (const Case& c : {Case{flatPen, 0}, Case{roundPen, 6}}) {
        const QPainterPath line = straight(QPointF(10.3, 50), QPointF(1990.3, 50), 400);
        const StrokeRuns runs = strokeRuns(line, c.pen, 1);
        ASSERT_GT(runs.outlines.size(), 1);
        QImage image = blank(QSize(2000, 100));
        fillStrokeRuns(image, QTransform(), runs, c.pen.color());
        for (int x = 12 + int(c.reach); x < 1988 - int(c.reach); ++x) {
            ASSERT_EQ(qAlpha(image.pixel(x, 50)), 255) << x;
        }
        EXPECT_EQ(qAlpha(image.pixel(int(10.3 - c.reach) - 1, 50)), 0);
        EXPECT_EQ(qAlpha(image.pixel(int(1990.3 + c.reach) + 1, 50)), 0);
    }
}

TEST(StrokeRuns, RunsCrossingEachOtherLayATranslucentColourOnce) {
    // Back and forth over the same ground, far longer than one run.
    QPainterPath line(QPointF(10, 50));
    for (int i = 0; i < 8; ++i) {
        line.lineTo(i % 2 ? 10 : 990, 50 + (i % 3));
    }
    const StrokeRuns runs = strokeRuns(line, roundPen, 1);
    ASSERT_GE(runs.outlines.size(), 4);
    QImage image = blank(QSize(1000, 100));
    fillStrokeRuns(image, QTransform(), runs, QColor(0, 0, 255, 100));
    EXPECT_EQ(qAlpha(image.pixel(500, 51)), 100);
    EXPECT_EQ(qAlpha(image.pixel(500, 90)), 0);
}

} // namespace
