/*
 * Holds the settings of a pie chart together with its title, legend, frame pen and series, and
 * tells listeners through a single Changed signal when any of them changes. Each setter hands its
 * member and the new value to SetIfChanged and emits only if that reports a change. The parts' own
 * Changed signals are forwarded to the chart's, so a listener needs to connect to the chart alone.
 */
#include "chart/PieChart.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "chart/ChartLegend.h"
#include "chart/ChartPen.h"
#include "chart/ChartTitle.h"
#include "chart/PieSeries.h"
#include "chart/SetIfChanged.h"

namespace tulve {

namespace {

// Throws for anything outside 0 to 3 before the array is touched, so both margin methods refuse a
// bad index in the same way.
std::size_t CheckedMarginIndex(int index)
{
    if (index < 0 || index > 3)
        throw std::out_of_range("PieChart margin index " + std::to_string(index) +
                                " is not 0 (left), 1 (top), 2 (right) or 3 (bottom)");
    return static_cast<std::size_t>(index);
}

} // namespace

PieChart::PieChart(QObject* parent)
    : QObject(parent), m_title(new ChartTitle(this)), m_legend(new ChartLegend(this)),
      m_frame(new ChartPen(false, 1, Qt::black, 0, this)), m_backColor(Qt::white),
      m_color(Qt::white)
{
    // Signal connected to signal: a change in a part is passed on with no slot between.
    connect(m_title, &ChartTitle::Changed, this, &PieChart::Changed);
    connect(m_legend, &ChartLegend::Changed, this, &PieChart::Changed);
    connect(m_frame, &ChartPen::Changed, this, &PieChart::Changed);
}

void PieChart::SetBackColor(const QColor& color)
{
    if (SetIfChanged(m_backColor, color))
        Q_EMIT Changed();
}

void PieChart::SetColor(const QColor& color)
{
    if (SetIfChanged(m_color, color))
        Q_EMIT Changed();
}

int PieChart::Margin(int index) const
{
    return m_margins[CheckedMarginIndex(index)];
}

void PieChart::SetMargin(int index, int percent)
{
    // The index is checked first, so a bad one throws with no margin changed and no signal sent.
    if (SetIfChanged(m_margins[CheckedMarginIndex(index)], percent))
        Q_EMIT Changed();
}

void PieChart::SetView3D(bool on)
{
    if (SetIfChanged(m_view3D, on))
        Q_EMIT Changed();
}

void PieChart::SetElevation(int degrees)
{
    if (SetIfChanged(m_elevation, degrees))
        Q_EMIT Changed();
}

void PieChart::SetRotation(int degrees)
{
    if (SetIfChanged(m_rotation, degrees))
        Q_EMIT Changed();
}

void PieChart::SetZoom(int percent)
{
    if (SetIfChanged(m_zoom, percent))
        Q_EMIT Changed();
}

void PieChart::SetOrthogonal(bool orthogonal)
{
    if (SetIfChanged(m_orthogonal, orthogonal))
        Q_EMIT Changed();
}

void PieChart::SetPerspective(int percent)
{
    if (SetIfChanged(m_perspective, percent))
        Q_EMIT Changed();
}

void PieChart::SetChart3DPercent(int percent)
{
    if (SetIfChanged(m_chart3DPercent, percent))
        Q_EMIT Changed();
}

void PieChart::SetAxisVisible(bool visible)
{
    if (SetIfChanged(m_axisVisible, visible))
        Q_EMIT Changed();
}

void PieChart::SetView3DWalls(bool walls)
{
    if (SetIfChanged(m_view3DWalls, walls))
        Q_EMIT Changed();
}

void PieChart::SetNumberLocale(const QLocale& locale)
{
    if (SetIfChanged(m_numberLocale, locale))
        Q_EMIT Changed();
}

PieSeries* PieChart::AddSeries()
{
    auto* series = new PieSeries(this);
    m_series.push_back(series);
    // The series is stored and connected before Changed goes out, so a listener already finds it
    // in the chart and its later changes are not missed.
    connect(series, &PieSeries::Changed, this, &PieChart::Changed);
    Q_EMIT Changed();
    return series;
}

PieSeries* PieChart::Series(int index)
{
    // std::as_const picks the const overload, which does the range check; without it this method
    // would call itself forever. Casting const away is fine because this object is not const here.
    return const_cast<PieSeries*>(std::as_const(*this).Series(index));
}

const PieSeries* PieChart::Series(int index) const
{
    // Checked as an int, since -1 would turn into a huge index once converted to std::size_t.
    if (index < 0 || index >= SeriesCount())
        throw std::out_of_range("PieChart::Series: no series " + std::to_string(index));
    return m_series[static_cast<std::size_t>(index)];
}

} // namespace tulve
