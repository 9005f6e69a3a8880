#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace tulve {

class PieChart;

// Paints a whole picture into the rectangle, in logical pixels.
using ChartPainting = std::function<void(QPainter&, const QRectF&)>;

// The size of the chart on the main window's Chart tab, in pixels.
inline constexpr QSize kChartTabSize{655, 409};

enum class ChartFileFormat
{
    Bmp,
    Png,
    Svg
};

// The format named by the path's extension (".bmp", ".png", ".svg", any case),
// or nothing for any other extension or none.
std::optional<ChartFileFormat> ChartFileFormatFor(const QString& path);

// The chart painted on an opaque image of `size` pixels.
QImage RenderChartImage(const PieChart& chart, QSize size);
QImage RenderPaintingImage(const ChartPainting& paint, QSize size);

// Writes the chart as a Windows bitmap, whatever the path's extension (the
// Chart tab's Save and Save As).
//
// Every writer here makes the whole file in memory and stores it with
// WriteFileAtomically: a failed write leaves an existing file as it was, a
// link is written through, a target that is not a regular file is refused, and
// a folder that takes no temporary file is refused rather than the file
// written in place. On failure it returns false and, if `error` is given, sets
// it to one line naming the file and the system's reason, e.g.
// "Cannot write chart file /x/y.bmp: No space left on device".
bool SaveChartAsBitmap(const PieChart& chart, const QString& path, QSize size,
                       QString* error = nullptr);

// Writes the chart as BMP, PNG or SVG, chosen by the path's extension; any
// other extension is refused with a message listing the three.
bool ExportChart(const PieChart& chart, const QString& path, QSize size, QString* error = nullptr);
bool ExportChart(const PieChart& chart, const std::filesystem::path& path, QSize size,
                 std::string* error = nullptr);

// The same for any picture the chart code paints (the data plots), with the
// SVG's title and description.
bool ExportPainting(const ChartPainting& paint, const QString& title, const QString& description,
                    const QString& path, QSize size, QString* error = nullptr);
bool ExportPainting(const ChartPainting& paint, const QString& title, const QString& description,
                    const std::filesystem::path& path, QSize size, std::string* error = nullptr);

} // namespace tulve
