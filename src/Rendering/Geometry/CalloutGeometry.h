#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <optional>

// The geometry of a text note's callout tail. A note is given by its centre, unrotated box size
// and rotation (radians); the target is a canvas point.
struct CalloutNoteBox {
    QPointF position;
    QSizeF size;
    double rotation = 0;
    double fontSize = 0;
};

// Where the leader line leaves the box: the point where the ray from the box centre toward the
// target crosses the box edge, in canvas points. The centre itself when the target is at the
// centre; nothing when the target lies inside the box or on its edge.
std::optional<QPointF> calloutAnchor(const CalloutNoteBox& note, const QPointF& target);

// Line width of the leader line; its end dot has three times this diameter.
double calloutLeaderWidth(double fontSize);

// The speech bubble in canvas points: the rounded note box and, when the target lies outside the
// box and more than a point from the centre, a wedge toward the target, wound like the box so
// that both fill as one area. The wedge's base lies 35 % of the way from the centre to the
// target, or halfway to the box edge when that is nearer, so it always starts inside the box.
QPainterPath calloutBubblePath(const CalloutNoteBox& note, const QPointF& target);

// The target a note gets when a callout style is first chosen: below and left of its centre.
QPointF defaultCalloutTarget(const QPointF& position, const QSizeF& size);
