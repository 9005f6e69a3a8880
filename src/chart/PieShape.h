#pragma once

#include <utility>
#include <vector>

#include <QPointF>
#include <QRectF>

namespace tulve {

// Where a pie lies on the screen and how it is seen. The pie is a disc of
// radii XRadius (across) and YRadius (away from the viewer) whose top face
// has its centre at Centre; it is seen Tilt degrees above its plane (90 looks
// straight down, which is the flat 2D pie) and is Depth pixels thick. Angles
// run counterclockwise from three o'clock; Rotation turns the pie about its
// axis. ViewerDistance 0 projects orthographically, anything else in
// perspective from that far in front of the centre, in pixels.
struct PieShape
{
    QPointF Centre;
    double XRadius = 0.0;
    double YRadius = 0.0;
    double Tilt = 90.0;
    double Depth = 0.0;
    double Rotation = 0.0;
    double ViewerDistance = 0.0;

    bool operator==(const PieShape&) const = default;
};

// The tilt of the chart's 3D view for an elevation as the chart options count
// it: 270 looks straight down (90 degrees), 315 half-way (45), 360 edge-on (0).
// Elevations that would look from below the pie are drawn edge-on; those
// beyond a straight-down view (180 to 270) look straight down.
double ViewTiltForElevation(int elevation);

// The screen point of the pie at `angle` degrees (Rotation not yet applied),
// `radiusFraction` of the way from the axis to the rim, `height` pixels above
// the top face (negative goes down the side).
QPointF ProjectPiePoint(const PieShape& shape, double angle, double radiusFraction,
                        double height = 0.0);

// Points along the rim at `height` from `startAngle` over `sweep` degrees,
// both ends included, close enough together to draw a smooth curve.
std::vector<QPointF> PieRimPoints(const PieShape& shape, double startAngle, double sweep,
                                  double height = 0.0);

// The parts of the arc from `startAngle` over `sweep` degrees whose outer side
// faces the viewer, as (start, sweep) pairs: the side faces to draw in 3D.
std::vector<std::pair<double, double>> FrontFacingArcs(const PieShape& shape, double startAngle,
                                                       double sweep);

// The smallest rectangle holding the whole pie, top face and sides.
QRectF PieBodyBounds(const PieShape& shape);

} // namespace tulve
