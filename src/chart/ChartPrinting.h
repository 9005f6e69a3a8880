#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include "chart/ChartExport.h"

class QPagedPaintDevice;

namespace tulve {

class PieChart;

// Where a chart of `chartSize` goes on a page whose printable area is
// `printable`: as large as fits with its proportions kept, centred.
QRectF FitChartOnPage(QSizeF chartSize, const QRectF& printable);

// Prints the chart on one landscape page of `printer` (the Chart tab's Print),
// a printer or a PDF writer. The chart is laid out at `chartSize` logical
// pixels, as it is on the screen, and scaled up to the page, so fonts, pens
// and marks keep their proportions. Sets the device's orientation to
// landscape. Returns false with a message in `error` when the device cannot
// start the page.
bool PrintChartLandscape(const PieChart& chart, QPagedPaintDevice& printer,
                         QSize chartSize = kChartTabSize, QString* error = nullptr);

// The same for any picture the chart code paints, laid out at `size`.
bool PrintPaintingLandscape(const ChartPainting& paint, QPagedPaintDevice& printer, QSize size,
                            QString* error = nullptr);

} // namespace tulve
