#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QImage>
#include <QSize>
#include <QString>

namespace tulve {

class PieChart;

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

// Writes the chart as a Windows bitmap, whatever the path's extension (the
// Chart tab's Save and Save As).
//
// Every writer here goes through a temporary file and a rename, so a failed
// write leaves an existing file as it was. On failure it returns false and, if
// `error` is given, sets it to a message naming the file and the reason, e.g.
// "Cannot write chart file /x/y.bmp: No such file or directory".
bool SaveChartAsBitmap(const PieChart& chart, const QString& path, QSize size,
                       QString* error = nullptr);

// Writes the chart as BMP, PNG or SVG, chosen by the path's extension; any
// other extension is refused with a message listing the three.
bool ExportChart(const PieChart& chart, const QString& path, QSize size, QString* error = nullptr);
bool ExportChart(const PieChart& chart, const std::filesystem::path& path, QSize size,
                 std::string* error = nullptr);

} // namespace tulve
