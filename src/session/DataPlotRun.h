#pragma once

#include <QString>

#include "analysis/SpreadTrend.h"
#include "chart/DataPlot.h"
#include "chart/DataPlotRenderer.h"
#include "session/GridEdits.h"

namespace tulve {

struct RunRecord;

// What the Data Plot window shows of a Run: every site of the variability
// chart and the spread against concentration.
struct DataPlotViews
{
    DataPlot Plot;
    SpreadTrend Spread;
};

// Analyses the data of `run` again, exactly as the Run did (same factor and
// beta, so the same figures and adjustments), and builds both views. Requires
// a run of at least 2 x 2 x 2.
DataPlotViews DataPlotOfRun(const RunRecord& run);

// The tool tip of a value: its site, sample, analysis and value and, where
// the robust analysis pulled it in, the value it was counted as. Figures with
// a full stop and up to 8 significant digits, like the report.
QString DataPlotPointText(const DataPlot& plot, const DataPlotPoint& point);

// The data grid's cell of a value (the reference is column 0 and the sites
// start at row 1).
GridRange DataPlotCell(const DataPlot& plot, const DataPlotPoint& point);

} // namespace tulve
