#pragma once

#include <array>
#include <vector>

#include <QColor>
#include <QLocale>
#include <QObject>

namespace tulve {

class ChartPen;
class ChartLegend;
class ChartTitle;
class PieSeries;

// The results chart (the main window's Chart1): title, legend, panel colours,
// margins, 3D view and its list of pie series. It holds the look of the chart
// and nothing else; PaintPieChart draws it, PieChartView shows it.
//
// A new chart has TULVE's initial settings: title "Percentage Variances",
// white back colour and control colour, margins left 3, top 4, right 3,
// bottom 4 (percent of the chart's width or height), no frame, axes hidden, no
// walls, 3D view on with elevation 315, rotation 360, zoom 109 %, not
// orthogonal, perspective 15 %, depth 15 %; a legend on the right with a black
// frame of width 1, horizontal margin 1, no shadow, not resizing the chart. It
// has no series until AddSeries.
//
// Color is the control's own colour, filling the whole widget; BackColor fills
// the chart area inside the margins and below the title. Margin takes an index
// 0 left, 1 top, 2 right, 3 bottom and throws std::out_of_range for any other.
// Elevation and Rotation are in degrees as the chart options count them (270
// looks straight down, 360 edge-on). Zoom scales the pie that the layout
// chooses, but only down: zooming in stops where pie and marks still fit.
// Perspective 0 to 100 brings the eye ever closer; Orthogonal switches it off.
// Chart3DPercent sets the pie's thickness as a percentage of its radius. A pie
// has no axes or walls, so AxisVisible and View3DWalls are kept for the options
// but draw nothing. Elevation, Rotation, Zoom, Perspective and the thickness
// apply only while View3D is on.
//
// NumberLocale writes the numbers of the marks ("95.61 %"). It is the C locale
// unless set, so a chart draws the same whatever the locale of the process; the
// window sets the user's locale, as its other controls show numbers in it.
//
// Owns its title, legend, frame and series (as QObject children). Changed is
// emitted after every change of the chart or of any part it owns, the series'
// slices included, so a view needs only this one signal.
class PieChart : public QObject
{
    Q_OBJECT

public:
    explicit PieChart(QObject* parent = nullptr);

    ChartTitle* Title() noexcept { return m_title; }
    const ChartTitle* Title() const noexcept { return m_title; }

    ChartLegend* Legend() noexcept { return m_legend; }
    const ChartLegend* Legend() const noexcept { return m_legend; }

    // The frame around the chart area.
    ChartPen* Frame() noexcept { return m_frame; }
    const ChartPen* Frame() const noexcept { return m_frame; }

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor& color);

    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);

    int Margin(int index) const;
    void SetMargin(int index, int percent);

    bool View3D() const noexcept { return m_view3D; }
    void SetView3D(bool on);

    int Elevation() const noexcept { return m_elevation; }
    void SetElevation(int degrees);

    int Rotation() const noexcept { return m_rotation; }
    void SetRotation(int degrees);

    int Zoom() const noexcept { return m_zoom; }
    void SetZoom(int percent);

    bool Orthogonal() const noexcept { return m_orthogonal; }
    void SetOrthogonal(bool orthogonal);

    int Perspective() const noexcept { return m_perspective; }
    void SetPerspective(int percent);

    int Chart3DPercent() const noexcept { return m_chart3DPercent; }
    void SetChart3DPercent(int percent);

    bool AxisVisible() const noexcept { return m_axisVisible; }
    void SetAxisVisible(bool visible);

    bool View3DWalls() const noexcept { return m_view3DWalls; }
    void SetView3DWalls(bool walls);

    QLocale NumberLocale() const { return m_numberLocale; }
    void SetNumberLocale(const QLocale& locale);

    // Appends a series with the initial settings and returns it; the chart owns it.
    PieSeries* AddSeries();
    int SeriesCount() const noexcept { return static_cast<int>(m_series.size()); }
    // Throws std::out_of_range for an index outside 0..SeriesCount()-1.
    PieSeries* Series(int index);
    const PieSeries* Series(int index) const;

Q_SIGNALS:
    void Changed();

private:
    ChartTitle* m_title;
    ChartLegend* m_legend;
    ChartPen* m_frame;
    QColor m_backColor;
    QColor m_color;
    std::array<int, 4> m_margins{3, 4, 3, 4};
    bool m_view3D = true;
    int m_elevation = 315;
    int m_rotation = 360;
    int m_zoom = 109;
    bool m_orthogonal = false;
    int m_perspective = 15;
    int m_chart3DPercent = 15;
    bool m_axisVisible = false;
    bool m_view3DWalls = false;
    QLocale m_numberLocale = QLocale::c();
    std::vector<PieSeries*> m_series;
};

} // namespace tulve
