#pragma once

#include <filesystem>
#include <string>

#include <QRectF>
#include <QSize>
#include <QString>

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

// Writes the spread plot at kSpreadPlotSize as BMP, PNG or SVG by the
// extension, through the chart export's safe writer.
bool ExportSpreadPlot(const SpreadTrend& trend, const QString& path, QString* error = nullptr);
bool ExportSpreadPlot(const SpreadTrend& trend, const std::filesystem::path& path,
                      std::string* error = nullptr);

} // namespace tulve
