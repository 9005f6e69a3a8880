#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include "chart/DataPlot.h"

class QPainter;

namespace tulve {

// Where the plot's parts go in a rectangle: the scale, the plotting area
// and each site's column. The painter and the hit test share it, so a dot is
// found where it is drawn.
class DataPlotFrame
{
public:
    DataPlotFrame(const DataPlot& plot, const QRectF& rect);

    qreal Y(double value) const;
    qreal Slot(const DataPlot::Site& site) const; // the width of one sample
    qreal SampleX(std::size_t site, const DataPlot::Site& s, std::size_t sample) const;
    // Indexes into the plot's sites, samples and analyses.
    QPointF Dot(std::size_t site, std::size_t sample, std::size_t analysis, float value) const;
    // The sites [first, last) whose columns `area` touches, with one more on
    // each side.
    std::pair<std::size_t, std::size_t> ColumnsIn(const QRectF& area) const;

    QRectF Area;
    double Low = 0.0;
    double High = 1.0;
    double Step = 1.0;
    qreal Column = 0.0;

private:
    const DataPlot& m_plot;
};

// A value of the plot by its indexes into the plot's sites (not grid rows),
// samples and analyses.
struct DataPlotPoint
{
    int Site = 0;
    int Sample = 0;
    int Analysis = 0;

    bool operator==(const DataPlotPoint&) const = default;
};

// The value whose dot lies under `position` (within a ring's radius and a
// little), the nearest if several do; nothing between the dots.
std::optional<DataPlotPoint> DataPlotPointAt(const DataPlot& plot, const QRectF& rect,
                                             QPointF position);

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
// The painter's state is restored. With `exposed`, only the site columns it
// touches are drawn (a wide plot scrolled on the screen).
void PaintDataPlot(QPainter& painter, const DataPlot& plot, const QRectF& rect,
                   const QRectF& exposed = {});

// Writes the plot of a file or a page, LimitedDataPlot(plot), at its
// DataPlotSize as BMP, PNG or SVG by the extension, through the chart export's
// safe writer (see ChartExport.h for the failures and their messages). The
// window's Save As and tulve-cli --plot both write through here, so their
// files are the same.
bool ExportDataPlot(const DataPlot& plot, const QString& path, QString* error = nullptr);
bool ExportDataPlot(const DataPlot& plot, const std::filesystem::path& path,
                    std::string* error = nullptr);

} // namespace tulve
