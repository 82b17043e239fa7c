/*
 * Turns an arrow description into filled and stroked paths. The constructor yields nothing for a
 * tiny arrow, one filled banner for a thick head, and otherwise a shaft trimmed to make room for
 * the head, followed by the head. Places on the shaft are a parameter from 0 at the tail to 1 at
 * the tip, found from distances through a table of lengths. Reversing swaps tail and tip at the
 * source, so later steps work from those two and not from start and end. The hand-drawn
 * irregularities come from the seed alone, so the same description draws the same arrow each time.
 */
#include "Document/Element/ArrowRender.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}
// Keeps the length of `v`. With y growing downwards, (1, 0) becomes (0, 1), which points down on
// screen.
QPointF leftNormal(QPointF v) {
    return QPointF(-v.y(), v.x());
}

QPointF tailPoint(const ArrowRender::Spec& spec) {
    return spec.reversed ? spec.end : spec.start;
}
QPointF tipPoint(const ArrowRender::Spec& spec) {
    return spec.reversed ? spec.start : spec.end;
}

// A bend of 0.001 or less counts as straight, which switches the length table, the points and the
// shaft to their straight forms together.
bool isCurved(const ArrowRender::Spec& spec) {
    return spec.style != ArrowStyle::straight && std::abs(spec.bend) > 0.001;
}

// The second bound shrinks the head on short arrows. Line width 6 on a shaft of 200 gives min(30,
// 90) = 30; on a shaft of 20 it gives min(30, 9) = 9.
double headSide(const ArrowRender::Spec& spec) {
    return std::min(std::max(14.0, 5 * spec.lineWidth), std::max(4.0, 0.45 * ArrowRender::shaftLength(spec)));
}

// In radians. The clamp keeps both the sine and the cosine above zero, so the head has some width
// and some length.
double headHalfAngle(const ArrowRender::Spec& spec) {
    return std::clamp(spec.arrowheadAngle, 8.0, 80.0) * pi / 180;
}

class XorShift {
public:
    // A state of zero would stay zero through every shift, so seed 0 is swapped for another start.
    explicit XorShift(quint32 seed) : m_state(seed == 0 ? 2654435769u : seed) {}
    quint32 next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // The state is never zero and the divisor is the largest 32-bit value, so the result lies
    // above 0 and can reach 1.
    double unit() { return next() / 4294967295.0; }
    double in(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    quint32 m_state;
};

QPainterPath triangle(QPointF tip, std::pair<QPointF, QPointF> wings) {
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(wings.first);
    path.lineTo(wings.second);
    path.closeSubpath();
    return path;
}

} // namespace

// The order of the draws is part of the look: adding, removing or moving one changes each value
// after it, and with it the arrows of existing seeds.
ArrowRender::HandDrawnParameters::HandDrawnParameters(quint32 seed) {
    XorShift random(seed);
    phase1 = random.in(0, 2 * pi);
    phase2 = random.in(0, 2 * pi);
    widthPhase = random.in(0, 2 * pi);
    tipForward = random.in(0.04, 0.14);
    tipSideways = random.in(-0.05, 0.05);
    back1 = random.in(0.92, 1.18);
    back2 = random.in(0.78, 1.08);
    spread1 = random.in(0.95, 1.25);
    spread2 = random.in(0.85, 1.15);
    endShift1 = random.in(-0.18, 0.18);
    endShift2 = random.in(-0.18, 0.18);
    bow1 = random.in(0.10, 0.22);
    // The sign takes a draw of its own, so a bow goes either way but its size stays at least 0.10.
    bow1 = (random.next() % 2 == 0) ? bow1 : -bow1;
    bow2 = random.in(0.10, 0.22);
    bow2 = (random.next() % 2 == 0) ? bow2 : -bow2;
    bowAt1 = random.in(0.40, 0.62);
    bowAt2 = random.in(0.40, 0.62);
    bowForward1 = random.in(-0.08, 0.08);
    bowForward2 = random.in(-0.08, 0.08);
}

// Takes the ends as fractions of `rect`: (0.5, 1) in a 200 by 100 rectangle at (10, 10) becomes
// (110, 110). The line width is not scaled.
ArrowRender::Spec ArrowRender::mapToRect(const Spec& spec, const QRectF& rect) {
    Spec mapped = spec;
    mapped.start =
        QPointF(rect.left() + spec.start.x() * rect.width(), rect.top() + spec.start.y() * rect.height());
    mapped.end =
        QPointF(rect.left() + spec.end.x() * rect.width(), rect.top() + spec.end.y() * rect.height());
    return mapped;
}

QPointF ArrowRender::arcControlPoint(const Spec& spec) {
    const QPointF a = tailPoint(spec);
    const QPointF b = tipPoint(spec);
    const QPointF d = b - a;
    if (length(d) == 0) {
        return a;
    }
    // Swapping the ends also flips the normal, so the bend is negated to keep the curve on the
    // same side. From (0, 0) to (100, 0) with bend 0.22 the control point is (50, 22), reversed or
    // not, and the curve passes through (50, 11).
    const double k = std::clamp(spec.reversed ? -spec.bend : spec.bend, -1.0, 1.0);
    return (a + b) / 2 + k * leftNormal(d);
}

// The second value is the derivative by `t`, not a unit vector: callers divide by its length or
// take only its angle.
std::pair<QPointF, QPointF> ArrowRender::basePoint(const Spec& spec, double t) {
    t = std::clamp(t, 0.0, 1.0);
    const QPointF a = tailPoint(spec);
    const QPointF b = tipPoint(spec);
    if (isCurved(spec)) {
        const QPointF c = arcControlPoint(spec);
        const QPointF point = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * c + t * t * b;
        const QPointF tangent = 2 * (1 - t) * (c - a) + 2 * t * (b - c);
        return {point, tangent};
    }
    return {a + t * (b - a), b - a};
}

// The control point of the piece between parameters `a` and `b`, so a trimmed shaft lies exactly
// on the full curve. For 0 and 1 it is the whole curve's own control point.
QPointF ArrowRender::subcurveControlPoint(const Spec& spec, double a, double b) {
    const QPointF c = arcControlPoint(spec);
    return (1 - a) * (1 - b) * tailPoint(spec) + ((1 - a) * b + a * (1 - b)) * c + a * b * tipPoint(spec);
}

// Running lengths from the tail. A curve gives 65 entries, entry j belonging to parameter j / 64
// and summed from straight chords; a straight shaft gives two, and `parameterForLength` tells the
// cases apart by that size.
QList<double> ArrowRender::arcLengthTable(const Spec& spec) {
    if (!isCurved(spec)) {
        return {0, length(tipPoint(spec) - tailPoint(spec))};
    }
    QList<double> table{0};
    QPointF previous = basePoint(spec, 0).first;
    double sum = 0;
    for (int i = 1; i <= 64; ++i) {
        const QPointF point = basePoint(spec, i / 64.0).first;
        sum += length(point - previous);
        table.append(sum);
        previous = point;
    }
    return table;
}

double ArrowRender::shaftLength(const Spec& spec) {
    return arcLengthTable(spec).last();
}

double ArrowRender::parameterForLength(const Spec& spec, double s) {
    const QList<double> table = arcLengthTable(spec);
    const double total = table.last();
    if (total <= 0) {
        return 0;
    }
    // A trim longer than the shaft arrives here as a negative length and becomes 0.
    s = std::clamp(s, 0.0, total);
    if (table.size() == 2) {
        return s / total;
    }
    for (int j = 0; j + 1 < table.size(); ++j) {
        if (table[j + 1] >= s) {
            const double step = table[j + 1] - table[j];
            // Interpolates within the step: with entries 30 and 34 at j = 10, length 31 gives f =
            // 0.25 and the parameter 10.25 / 64. Two equal entries would otherwise divide by zero.
            const double f = step == 0 ? 0 : (s - table[j]) / step;
            return (j + f) / 64.0;
        }
    }
    return 1;
}

// Line width 6 and a chord of 200 give max(1.08, 2) = 2; the clamp keeps thin arrows visibly
// uneven and long ones from swinging widely.
double ArrowRender::wobbleAmplitude(const Spec& spec) {
    const double chord = length(tipPoint(spec) - tailPoint(spec));
    return std::clamp(std::max(0.18 * spec.lineWidth, 0.01 * chord), 0.9, 4.0);
}

// `t` places the point on the curve, `wobbleAt` says how far along the wobble it is. A trimmed
// shaft passes its own 0 to 1 there, so the wobble fades out at the trimmed ends. Without
// `parameters` they are drawn again from the seed, with the same result.
QPointF ArrowRender::handDrawnPoint(const Spec& spec, double t, const HandDrawnParameters* parameters,
                                    std::optional<double> wobbleAt) {
    const auto [point, tangent] = basePoint(spec, t);
    const double u = wobbleAt.value_or(t);
    // Both ends return the bare curve point, so the shaft starts and stops exactly where the trim
    // put it.
    if (spec.style != ArrowStyle::handDrawn || u <= 0 || u >= 1) {
        return point;
    }
    const HandDrawnParameters drawn = parameters ? *parameters : HandDrawnParameters(spec.seed);
    const double a = wobbleAmplitude(spec);
    const double w = a * std::sin(8.5 * u + drawn.phase1) + 0.24 * a * std::sin(19 * u + drawn.phase2);
    const double taper = std::pow(std::sin(pi * u), 0.85);
    return point + taper * w * leftNormal(tangent) / std::max(0.001, length(tangent));
}

double ArrowRender::headLength(const Spec& spec) {
    return headSide(spec) * std::cos(headHalfAngle(spec));
}

std::pair<QPointF, QPointF> ArrowRender::headWingPoints(const Spec& spec, QPointF tip, double direction) {
    const double s = headSide(spec);
    const double alpha = headHalfAngle(spec);
    return {tip - s * QPointF(std::cos(direction - alpha), std::sin(direction - alpha)),
            tip - s * QPointF(std::cos(direction + alpha), std::sin(direction + alpha))};
}

double ArrowRender::tipDirection(const Spec& spec) {
    const QPointF tangent = basePoint(spec, 1).second;
    const QPointF v = length(tangent) <= 0.0001 ? tipPoint(spec) - tailPoint(spec) : tangent;
    return std::atan2(v.y(), v.x());
}

// Negated to point out of the arrow, away from the tip, so a head drawn at the tail faces
// outwards.
double ArrowRender::tailDirection(const Spec& spec) {
    const QPointF tangent = -basePoint(spec, 0).second;
    const QPointF v = length(tangent) <= 0.0001 ? tailPoint(spec) - tipPoint(spec) : tangent;
    return std::atan2(v.y(), v.x());
}

// Line width 6 and a shaft of 200 give min(54, 25.8) = 25.8; on short shafts the 27 percent share
// takes over, down to 6.
double ArrowRender::handDrawnArmLength(const Spec& spec) {
    const double w = std::max(spec.lineWidth, 1.2);
    return std::min(std::max(6.0, 0.27 * shaftLength(spec)), std::max(13.0, 4.3 * w));
}

// A plain shaft is one stroke. A hand-drawn one is a chain of short strokes, because a stroke has
// a single width and this line swells and thins along its way.
QList<ArrowRender::Stroke> ArrowRender::shaftStrokes(const Spec& spec, const HandDrawnParameters& parameters,
                                                     double t0, double t1) {
    const double span = t1 - t0;
    if (span <= 0.001) {
        return {};
    }
    if (spec.style != ArrowStyle::handDrawn) {
        QPainterPath path;
        path.moveTo(basePoint(spec, t0).first);
        if (isCurved(spec)) {
            path.quadTo(subcurveControlPoint(spec, t0, t1), basePoint(spec, t1).first);
        } else {
            path.lineTo(basePoint(spec, t1).first);
        }
        return {Stroke{path, spec.lineWidth}};
    }
    // About one segment per 6 units of the untrimmed shaft: 200 gives 33, within 12 to 140.
    const int segments = std::clamp(int(std::floor(shaftLength(spec) / 6)), 12, 140);
    QList<Stroke> strokes;
    QPointF previous = basePoint(spec, t0).first;
    for (int i = 1; i <= segments; ++i) {
        const double u = double(i) / segments;
        // Position runs over the trimmed span, the wobble over the full 0 to 1.
        const QPointF vertex = handDrawnPoint(spec, t0 + span * u, &parameters, u);
        QPainterPath path;
        path.moveTo(previous);
        path.lineTo(vertex);
        const double width = std::max(spec.lineWidth, 1.2) * (0.92 + 0.08 * std::sin(pi * u)) *
                             (0.91 + 0.16 * std::sin(2.15 * pi * u + parameters.widthPhase));
        strokes.append(Stroke{path, width});
        previous = vertex;
    }
    return strokes;
}

QList<ArrowRender::Stroke> ArrowRender::handDrawnOpenHead(const Spec& spec, const HandDrawnParameters& p) {
    const double phi = tipDirection(spec);
    const QPointF along(std::cos(phi), std::sin(phi));
    const QPointF across(-std::sin(phi), std::cos(phi));
    const double h = handDrawnArmLength(spec);
    const double w = std::max(spec.lineWidth, 1.2);
    const double spread = std::max(8.0, 2.6 * w);
    // The arms meet a little ahead of the true tip, by 4 to 14 percent of the arm length, and
    // slightly off the axis.
    const QPointF tip = tipPoint(spec) + h * (p.tipForward * along + p.tipSideways * across);

    auto arm = [&](double backFactor, double spreadFactor, double endShift, double sideSign, double bow,
                   double bowAt, double bowForward) {
        const double back = backFactor * h;
        const double side = spreadFactor * spread;
        const QPointF endPoint = tip + (endShift * side - back) * along + sideSign * side * across;
        // The control point sits part of the way along the arm and is pushed off it by the bow,
        // whose sign decides which way the arm curves.
        const QPointF control = tip + bowAt * (endPoint - tip) + back * (bow * across + bowForward * along);
        QPainterPath path;
        path.moveTo(tip);
        path.quadTo(control, endPoint);
        return Stroke{path, w};
    };
    return {arm(p.back1, p.spread1, p.endShift1, 1, p.bow1, p.bowAt1, p.bowForward1),
            arm(p.back2, p.spread2, p.endShift2, -1, p.bow2, p.bowAt2, p.bowForward2)};
}

QPointF ArrowRender::pointToward(QPointF from, QPointF to, double distance) {
    // At most 45 percent of the edge is taken, so the roundings at its two ends cannot overlap on
    // a short edge.
    return from + std::min(0.45, distance / std::max(0.001, length(to - from))) * (to - from);
}

QPainterPath ArrowRender::thickBannerPath(const Spec& spec) {
    const double total = shaftLength(spec);
    if (total <= 1) {
        return {};
    }
    const double a = std::max(0.5 * spec.lineWidth, 2.0);
    const double b = std::max(1.5 * spec.lineWidth, 4.0);
    // Scales all widths down together on a shaft shorter than three head widths. Line width 6 has
    // a head 36 wide at full size, counted here as 3 * 2 * 9 = 54, so a shaft of 27 halves every
    // width.
    const double k = std::min(1.0, total / std::max(1.0, 3 * 2 * b));
    const double tailHalf = k * a;
    const double baseHalf = k * b;
    const double headHalf = k * 2 * b;
    // With line width 6 and a shaft of 200 the head is 18 to each side and min(32.4, 70) = 32.4
    // deep, and `base` lies that far back along the curve.
    const double depth = std::min(1.8 * headHalf, 0.35 * total);
    const double r = std::min(0.3 * headHalf, 0.22 * depth);
    const double tBase = parameterForLength(spec, total - depth);
    const QPointF base = basePoint(spec, tBase).first;
    const HandDrawnParameters parameters(spec.seed);

    QList<QPointF> left, right;
    // Samples both edges from the tail to the head's base, the half width growing evenly from
    // `tailHalf` to `baseHalf`.
    for (int i = 0; i <= 64; ++i) {
        const double u = i / 64.0;
        const double t = tBase * u;
        auto [point, tangent] = basePoint(spec, t);
        if (spec.style == ArrowStyle::handDrawn && u > 0 && u < 1) {
            point = handDrawnPoint(spec, t, &parameters, u);
        }
        const QPointF normal = leftNormal(tangent) / std::max(0.001, length(tangent));
        const double half = tailHalf + (baseHalf - tailHalf) * u;
        left.append(point + half * normal);
        right.append(point - half * normal);
    }
    const double phi = tipDirection(spec);
    // The wings stand square to the direction at the tip, not to the curve at the base.
    const QPointF across(-std::sin(phi), std::cos(phi));
    const QPointF w1 = base + headHalf * across;
    const QPointF w2 = base - headHalf * across;
    const QPointF tip = tipPoint(spec);

    QPainterPath path;
    // Goes up the left edge, around the head and back down the right edge, so the outline closes
    // without crossing between the sides.
    path.moveTo(left[0]);
    for (int i = 1; i <= 64; ++i) {
        path.lineTo(left[i]);
    }
    path.lineTo(pointToward(w1, left[64], r));
    // Both control points lie on the corner itself, which rounds it while staying close to the
    // sharp shape.
    path.cubicTo(w1, w1, pointToward(w1, tip, r));
    path.lineTo(pointToward(tip, w1, r));
    path.cubicTo(tip, tip, pointToward(tip, w2, r));
    path.lineTo(pointToward(w2, tip, r));
    path.cubicTo(w2, w2, pointToward(w2, right[64], r));
    path.lineTo(right[64]);
    for (int i = 63; i >= 0; --i) {
        path.lineTo(right[i]);
    }
    path.closeSubpath();
    return path;
}

ArrowRender::ArrowRender(const Spec& spec) {
    if (length(tipPoint(spec) - tailPoint(spec)) <= 0.5) {
        return;
    }
    if (spec.headStyle == ArrowHeadStyle::thick) {
        fills.append(thickBannerPath(spec));
        return;
    }
    const HandDrawnParameters parameters(spec.seed);
    const double total = shaftLength(spec);
    double startTrim = 0;
    double endTrim = headLength(spec);
    const bool handDrawnOpen = spec.style == ArrowStyle::handDrawn && spec.headStyle == ArrowHeadStyle::open;
    if (handDrawnOpen) {
        // Leaves a small gap between shaft and open head: a shaft of 200 with line width 6 gives
        // min(5, 1.68) = 1.68.
        const double gap = std::min(std::max(2.0, 0.025 * total), std::max(1.5, 0.28 * spec.lineWidth));
        endTrim = handDrawnArmLength(spec) + gap;
    } else if (spec.headStyle == ArrowHeadStyle::doubleHead) {
        startTrim = headLength(spec);
    }
    const double t0 = parameterForLength(spec, startTrim);
    // Two heads can need more than the whole shaft: length 6, line width 1 and 32 degrees trim
    // about 3.4 at each end. The end is then held at the start, the span is zero and no shaft is
    // drawn.
    const double t1 = std::max(t0, parameterForLength(spec, total - endTrim));
    strokes = shaftStrokes(spec, parameters, t0, t1);

    const QPointF tip = tipPoint(spec);
    const double phi = tipDirection(spec);
    switch (spec.headStyle) {
    case ArrowHeadStyle::single:
        fills.append(triangle(tip, headWingPoints(spec, tip, phi)));
        break;
    case ArrowHeadStyle::doubleHead:
        fills.append(triangle(tip, headWingPoints(spec, tip, phi)));
        fills.append(triangle(tailPoint(spec), headWingPoints(spec, tailPoint(spec), tailDirection(spec))));
        break;
    case ArrowHeadStyle::tail: {
        fills.append(triangle(tip, headWingPoints(spec, tip, phi)));
        // The dot is centred on the tail, where the shaft is not trimmed, and covers its
        // beginning. Line width 6 on a shaft of 200 gives a radius of 12.
        const double radius = std::max(3.0, std::min(2 * spec.lineWidth, 0.22 * total));
        QPainterPath dot;
        dot.addEllipse(tailPoint(spec), radius, radius);
        fills.append(dot);
        break;
    }
    case ArrowHeadStyle::open:
        if (handDrawnOpen) {
            strokes.append(handDrawnOpenHead(spec, parameters));
        } else {
            const auto wings = headWingPoints(spec, tip, phi);
            QPainterPath chevron;
            chevron.moveTo(wings.first);
            chevron.lineTo(tip);
            chevron.lineTo(wings.second);
            strokes.append(Stroke{chevron, spec.lineWidth});
        }
        break;
    // Already handled by the early return above.
    case ArrowHeadStyle::thick:
        break;
    }
}

QList<QPointF> ArrowRender::shaftSamples(const Spec& spec) {
    const double chord = length(tipPoint(spec) - tailPoint(spec));
    if (chord == 0) {
        return {tailPoint(spec)};
    }
    // Roughly one step per 14 units of chord and at least 8: a chord of 200 gives 14 steps and 15
    // points, both ends included.
    const int count = std::max(8, int(std::floor(chord / 14)));
    const HandDrawnParameters parameters(spec.seed);
    QList<QPointF> samples;
    for (int i = 0; i <= count; ++i) {
        samples.append(handDrawnPoint(spec, double(i) / count, &parameters));
    }
    return samples;
}

// The thick head gives its closed banner; the other styles give an open line from tail to tip, not
// trimmed for the head, with wings as separate open pieces.
QPainterPath ArrowRender::outlinePath(const Spec& unitSpec, const QRectF& rect) {
    const Spec spec = mapToRect(unitSpec, rect);
    if (spec.headStyle == ArrowHeadStyle::thick) {
        const ArrowRender render(spec);
        return render.fills.isEmpty() ? QPainterPath() : render.fills.first();
    }
    const QPointF a = tailPoint(spec);
    const QPointF b = tipPoint(spec);
    QPainterPath path;
    path.moveTo(a);
    switch (spec.style) {
    case ArrowStyle::straight:
        path.lineTo(b);
        break;
    case ArrowStyle::arc:
        path.quadTo(arcControlPoint(spec), b);
        break;
    case ArrowStyle::handDrawn: {
        const QList<QPointF> samples = shaftSamples(spec);
        // Sample 0 is the tail, where the path already stands.
        for (int i = 1; i < samples.size(); ++i) {
            path.lineTo(samples[i]);
        }
        break;
    }
    }
    auto addWings = [&](QPointF tip, double direction) {
        const auto wings = headWingPoints(spec, tip, direction);
        path.moveTo(wings.first);
        path.lineTo(tip);
        path.lineTo(wings.second);
    };
    addWings(b, tipDirection(spec));
    if (spec.headStyle == ArrowHeadStyle::doubleHead) {
        addWings(a, tailDirection(spec));
    }
    return path;
}

// A positive result bends towards `leftNormal` of the direction, and the size never exceeds
// `magnitude`. Clearly diagonal arrows take their side from the direction (`g`), level and upright
// ones from where the canvas centre lies (`s`).
double suggestedArrowBend(QPointF start, QPointF end, QSizeF canvasSize, double magnitude) {
    const QPointF d = end - start;
    const double len = length(d);
    // Written this way round so that a length that is not a number also gives no bend.
    if (!(len > 0)) {
        return 0;
    }
    const double ux = d.x() / len;
    const double uy = d.y() / len;
    const QPointF mid = (start + end) / 2;
    const QPointF centre(canvasSize.width() / 2, canvasSize.height() / 2);
    // The signed distance of the canvas centre from the arrow's line, positive on the `leftNormal`
    // side. From (100, 100) to (300, 100) on a 1000 by 800 canvas it is 300 against a `tau` of 32,
    // so `s` is 1 and the arrow bends down, towards the centre.
    const double delta = ((centre.y() - mid.y()) * d.x() - (centre.x() - mid.x()) * d.y()) / len;
    const double tau = std::max(1.0, 0.04 * std::min(canvasSize.width(), canvasSize.height()));
    const double g = std::clamp(-2 * ux * uy / 0.35, -1.0, 1.0);
    // Decides when the line passes within `tau` of the centre, where the side would be arbitrary.
    // Through the centre itself, level arrows arch upwards and upright ones to the right,
    // whichever way they point.
    const double f = std::clamp(-(ux + uy), -1.0, 1.0);
    const double s = std::clamp(delta / tau + f * std::max(0.0, 1 - std::abs(delta) / tau), -1.0, 1.0);
    // At full `g` the centre has no say; at `g` = 0 it decides alone.
    return std::abs(magnitude) * (g + (1 - std::abs(g)) * s);
}
