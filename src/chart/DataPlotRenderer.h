#pragma once

#include <QRectF>
#include <QSize>

class QPainter;

namespace tulve {

struct DataPlot;

// The size a plot of `plot`'s sites is drawn at in files and on the page: wide
// enough that every site keeps a readable column, never narrower than the
// Chart tab.
QSize DataPlotSize(const DataPlot& plot);

// Paints the variability chart into `rect` (logical pixels, fonts sized for 96
// dots per inch): one column per site, each sample's analyses as dots side by
// side, the sample means as short bars and the site mean as a longer one, the
// classical and robust grand means as lines across, and what the robust
// analysis pulled in in red: a value winsorised at the analysis level as a
// hollow ring with a thin line to where it was counted, a sample or site
// winsorised at its level with its mean bar in red. A legend explains the
// marks. Values that are not finite are left out of the scale and not drawn.
// The painter's state is restored.
void PaintDataPlot(QPainter& painter, const DataPlot& plot, const QRectF& rect);

} // namespace tulve
