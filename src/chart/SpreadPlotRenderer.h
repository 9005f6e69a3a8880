#pragma once

#include <QRectF>
#include <QSize>

class QPainter;

namespace tulve {

struct SpreadTrend;

// The size the spread plot is drawn at in files and on the page.
inline constexpr QSize kSpreadPlotSize{655, 409};

// Paints the duplicate spread against concentration into `rect` (logical
// pixels): each site's sampling spread and analysis spread against its mean,
// the least-squares line through each, the slopes and intercepts with their
// 95 % intervals, and the verdict, or that there is none. Figures are written
// with a full stop whatever the locale; points and lines that are not finite
// are left out. The painter's state is restored.
void PaintSpreadPlot(QPainter& painter, const SpreadTrend& trend, const QRectF& rect);

} // namespace tulve
