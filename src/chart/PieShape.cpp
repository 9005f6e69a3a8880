#include "chart/PieShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tulve {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double Radians(double degrees)
{
    return degrees * kDegree;
}

} // namespace

double ViewTiltForElevation(int elevation)
{
    int e = elevation % 360;
    if (e < 0)
        e += 360;
    if (e == 0)
        return 0.0;
    if (e < 180)
        return 0.0;
    return std::clamp(360.0 - e, 0.0, 90.0);
}

QPointF ProjectPiePoint(const PieShape& shape, double angle, double radiusFraction, double height)
{
    const double a = Radians(angle + shape.Rotation);
    const double u = shape.XRadius * radiusFraction * std::cos(a);
    const double v = shape.YRadius * radiusFraction * std::sin(a);
    const double t = Radians(shape.Tilt);
    double scale = 1.0;
    if (shape.ViewerDistance > 0.0) {
        // Distance behind the centre along the line of sight: the far rim and
        // the bottom come out smaller.
        const double behind = v * std::cos(t) - height * std::sin(t);
        scale = shape.ViewerDistance / (shape.ViewerDistance + behind);
    }
    return {shape.Centre.x() + u * scale,
            shape.Centre.y() - (v * std::sin(t) + height * std::cos(t)) * scale};
}

std::vector<QPointF> PieRimPoints(const PieShape& shape, double startAngle, double sweep,
                                  double height)
{
    // About two pixels a step, but never more than 1440 points a turn however
    // large a custom radius or zoom makes the pie.
    const double radius = std::max({shape.XRadius, shape.YRadius, 1.0});
    const double step = std::clamp(2.0 / (radius * kDegree), 0.25, 5.0);
    // A multiple of four steps, so a whole turn passes exactly through the
    // four points where a pie seen without perspective reaches its bounds.
    const int steps =
        std::max(4, (static_cast<int>(std::ceil(std::abs(sweep) / step)) + 3) / 4 * 4);
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        points.push_back(ProjectPiePoint(shape, startAngle + sweep * i / steps, 1.0, height));
    return points;
}

std::vector<std::pair<double, double>> FrontFacingArcs(const PieShape& shape, double startAngle,
                                                       double sweep)
{
    std::vector<std::pair<double, double>> arcs;
    if (shape.Depth <= 0.0 || sweep <= 0.0)
        return arcs;
    // The outer side faces the viewer where the rim lies on the near half,
    // rotated angles 180..360; walk the arc a half-turn at a time.
    const double first = startAngle + shape.Rotation;
    const double last = first + sweep;
    double nearStart = std::floor((first - 180.0) / 360.0) * 360.0 + 180.0;
    for (; nearStart < last; nearStart += 360.0) {
        const double from = std::max(first, nearStart);
        const double to = std::min(last, nearStart + 180.0);
        if (to > from)
            arcs.emplace_back(from - shape.Rotation, to - from);
    }
    return arcs;
}

QRectF PieBodyBounds(const PieShape& shape)
{
    const std::vector<QPointF> top = PieRimPoints(shape, 0.0, 360.0, 0.0);
    double left = top.front().x(), right = left, upper = top.front().y(), lower = upper;
    const auto include = [&](const std::vector<QPointF>& points) {
        for (const QPointF& p : points) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            upper = std::min(upper, p.y());
            lower = std::max(lower, p.y());
        }
    };
    include(top);
    if (shape.Depth > 0.0)
        include(PieRimPoints(shape, 0.0, 360.0, -shape.Depth));
    return QRectF(QPointF(left, upper), QPointF(right, lower));
}

} // namespace tulve
