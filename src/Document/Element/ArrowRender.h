#pragma once

#include "Document/Element/StyleVocabulary.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <utility>

// The drawable geometry of an arrow: shaft strokes (each with its own width) and filled heads,
// a pure function of the arrow's fields and seed. Drawing, hit testing and the arrow frame fit all
// build it from the same description, so they always agree.
class ArrowRender {
public:
    struct Spec {
        QPointF start;
        QPointF end;
        ArrowStyle style = ArrowStyle::arc;
        double bend = 0;
        double arrowheadAngle = 30;
        double lineWidth = 6;
        ArrowHeadStyle headStyle = ArrowHeadStyle::single;
        bool reversed = false;
        quint32 seed = 1;
    };

    struct Stroke {
        QPainterPath path;
        double lineWidth = 0;
    };

    // The hand-drawn look's numbers, drawn from the seed.
    struct HandDrawnParameters {
        double phase1, phase2, widthPhase, tipForward, tipSideways, back1, back2, spread1, spread2, endShift1,
            endShift2, bow1, bow2, bowAt1, bowAt2, bowForward1, bowForward2;
        explicit HandDrawnParameters(quint32 seed);
    };

    explicit ArrowRender(const Spec& spec);

    QList<Stroke> strokes;
    QList<QPainterPath> fills;

    static Spec mapToRect(const Spec& spec, const QRectF& rect);
    // The base curve's point and tangent at t (clamped to 0...1).
    static std::pair<QPointF, QPointF> basePoint(const Spec& spec, double t);
    static QPointF arcControlPoint(const Spec& spec);
    static QPointF subcurveControlPoint(const Spec& spec, double a, double b);
    static QList<double> arcLengthTable(const Spec& spec);
    static double shaftLength(const Spec& spec);
    static double parameterForLength(const Spec& spec, double length);
    static double wobbleAmplitude(const Spec& spec);
    static QPointF handDrawnPoint(const Spec& spec, double t, const HandDrawnParameters* parameters = nullptr,
                                  std::optional<double> wobbleAt = std::nullopt);
    static double headLength(const Spec& spec);
    static std::pair<QPointF, QPointF> headWingPoints(const Spec& spec, QPointF tip, double direction);
    static double tipDirection(const Spec& spec);
    static double tailDirection(const Spec& spec);
    static double handDrawnArmLength(const Spec& spec);
    static QList<Stroke> shaftStrokes(const Spec& spec, const HandDrawnParameters& parameters, double t0,
                                      double t1);
    static QList<Stroke> handDrawnOpenHead(const Spec& spec, const HandDrawnParameters& parameters);
    static QPainterPath thickBannerPath(const Spec& spec);
    static QPointF pointToward(QPointF from, QPointF to, double distance);
    static QList<QPointF> shaftSamples(const Spec& spec);
    // One path for hit testing, from a description in unit points mapped into `rect`.
    static QPainterPath outlinePath(const Spec& unitSpec, const QRectF& rect);
};

// The bend a newly drawn curved arrow gets: bowed toward the canvas centre for arrows near an
// axis, never larger than |magnitude|.
double suggestedArrowBend(QPointF start, QPointF end, QSizeF canvasSize, double magnitude);
