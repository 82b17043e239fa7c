#pragma once

#include <QPointF>

struct CanvasElement;
struct PointAttachment;

// Where followers sit on their hosts. An anchored element is recorded relative to the host's
// unrotated frame, so that it can follow the host when that moves, scales or turns; a tied line end
// or callout tip names a unit point of its host.

// Anchors are fractions of the host's sides: a host without area holds none.
bool canHoldAnchors(const CanvasElement& host);
// Records the follower's centre, size and turn relative to the host.
void recordAnchor(CanvasElement& follower, const CanvasElement& host);
// Places the follower on the host by its recorded anchor; needs `anchorCenter` and `anchorSize`.
void placeOnHost(CanvasElement& follower, const CanvasElement& host);
// How much of the follower's frame lies on the host's frame, in square points.
double areaOnHost(const CanvasElement& follower, const CanvasElement& host);
// How near a point must be to a side to be tied there, and to its place to stay tied.
inline constexpr double tieTolerance = 1.5;
// Whether the point still meets the tie's place on the host.
bool tieMeets(const PointAttachment& tie, const CanvasElement& host, QPointF point);
