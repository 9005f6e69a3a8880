#pragma once

#include <vector>

#include <QRectF>

#include "chart/MarksLayout.h"
#include "chart/PieShape.h"

namespace tulve {

// What decides the size and place of a pie: the area it may fill and how it
// is seen (see PieShape), the series' radius settings and its marks.
struct PieFitRequest
{
    QRectF Area;
    double Tilt = 90.0;
    // Thickness as a percentage of the mean radius; 0 is a flat pie.
    double DepthPercent = 0.0;
    // 0 projects orthographically; up to 100 looks ever closer.
    double PerspectivePercent = 0.0;
    double Rotation = 0.0;
    // Scales the radii the layout chooses, after fitting, but never beyond
    // what fits; custom radii stay as they are.
    double ZoomPercent = 100.0;
    bool Circled = true;
    // Pixels; 0 or below leaves that radius to the layout.
    double CustomXRadius = 0.0;
    double CustomYRadius = 0.0;
    std::vector<MarkRequest> Marks;
    double ArrowLength = 0.0;

    bool operator==(const PieFitRequest&) const = default;
};

struct PieLayout
{
    PieShape Shape;
    std::vector<MarkPlacement> Marks;

    bool operator==(const PieLayout&) const = default;
};

// The largest pie whose body and mark boxes fit in the area, its body centred
// there, then made smaller by a zoom below 100 %. Circled makes the radii the layout chooses
// equal (with one custom radius, the other follows it); otherwise the pie
// stretches to the area's proportions. When even a tiny pie leaves no room for
// the marks, the body alone is fitted and the marks go where they fall.
PieLayout LayoutPie(const PieFitRequest& request);

} // namespace tulve
