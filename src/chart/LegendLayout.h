#pragma once

#include <vector>

#include <QRectF>
#include <QSizeF>

namespace tulve {

// One entry of the legend: its colour swatch and its text.
struct LegendItemPlacement
{
    QRectF Swatch;
    QRectF Text;

    bool operator==(const LegendItemPlacement&) const = default;
};

struct LegendPlacement
{
    QRectF Box;
    std::vector<LegendItemPlacement> Items;
    // What the legend leaves of the area, with a gap, for the pie.
    QRectF Remaining;

    bool operator==(const LegendPlacement&) const = default;
};

// Lays out a legend of texts of `textSizes` in `area` at TLegendAlignment
// `alignment` (an unknown code goes on the right). Left and right legends list
// the entries one below the other, centred on the area's height and
// `horizMargin` pixels in from its edge; top and bottom legends put them side
// by side in as many centred rows as the width needs. `frameWidth` is kept
// clear inside the box's edge. A legend larger than the area is cut to it.
LegendPlacement LayoutLegend(int alignment, const std::vector<QSizeF>& textSizes,
                             const QRectF& area, double horizMargin, double frameWidth);

} // namespace tulve
