/*
 * Holds the slices and look of one pie and reports changes through the single signal Changed.
 * Setters emit only when SetIfChanged returns true, so setting the same value again need not cause
 * a repaint. Slices are stored as given, with no check, merging or sorting; order, multiplier and
 * the grouping into an "Other" slice are applied when the chart is painted.
 */
#include "chart/PieSeries.h"

#include <stdexcept>
#include <string>

#include "chart/ChartCodes.h"
#include "chart/ChartPen.h"
#include "chart/SeriesMarks.h"
#include "chart/SetIfChanged.h"

namespace tulve {

PieSeries::PieSeries(QObject* parent)
    : QObject(parent), m_title(QStringLiteral("Robust Analysis of Variance")),
      m_circleBackColor(Qt::white), m_pen(new ChartPen(true, 1, Qt::black, psSolid, this)),
      m_marks(new SeriesMarks(this)), m_otherSliceLabel(QStringLiteral("Other")),
      m_name(QStringLiteral("Pie"))
{
    // Passes on changes of the pen and marks, which callers edit directly; without this a listener
    // of the series would miss them.
    connect(m_pen, &ChartPen::Changed, this, &PieSeries::Changed);
    connect(m_marks, &SeriesMarks::Changed, this, &PieSeries::Changed);
}

void PieSeries::SetTitle(const QString& title)
{
    if (SetIfChanged(m_title, title))
        Q_EMIT Changed();
}

void PieSeries::SetActive(bool active)
{
    if (SetIfChanged(m_active, active))
        Q_EMIT Changed();
}

void PieSeries::SetShowInLegend(bool show)
{
    if (SetIfChanged(m_showInLegend, show))
        Q_EMIT Changed();
}

void PieSeries::SetCircled(bool circled)
{
    if (SetIfChanged(m_circled, circled))
        Q_EMIT Changed();
}

void PieSeries::SetCircleBackColor(const QColor& color)
{
    if (SetIfChanged(m_circleBackColor, color))
        Q_EMIT Changed();
}

void PieSeries::SetDark3D(bool dark)
{
    if (SetIfChanged(m_dark3D, dark))
        Q_EMIT Changed();
}

void PieSeries::SetCustomXRadius(int radius)
{
    if (SetIfChanged(m_customXRadius, radius))
        Q_EMIT Changed();
}

void PieSeries::SetCustomYRadius(int radius)
{
    if (SetIfChanged(m_customYRadius, radius))
        Q_EMIT Changed();
}

void PieSeries::SetOtherSliceLabel(const QString& label)
{
    if (SetIfChanged(m_otherSliceLabel, label))
        Q_EMIT Changed();
}

void PieSeries::SetOtherSliceValue(double percent)
{
    if (SetIfChanged(m_otherSliceValue, percent))
        Q_EMIT Changed();
}

void PieSeries::SetName(const QString& name)
{
    if (SetIfChanged(m_name, name))
        Q_EMIT Changed();
}

void PieSeries::SetValuesMultiplier(double multiplier)
{
    if (SetIfChanged(m_valuesMultiplier, multiplier))
        Q_EMIT Changed();
}

void PieSeries::SetSorted(bool sorted)
{
    if (SetIfChanged(m_sorted, sorted))
        Q_EMIT Changed();
}

void PieSeries::AddSlice(const ChartSlice& slice)
{
    // The label's bytes are read as UTF-8. Add emits the signal, so none is needed here.
    Add(slice.Value, QString::fromStdString(slice.Label),
        QColor(slice.Colour.Red, slice.Colour.Green, slice.Colour.Blue));
}

void PieSeries::Add(double value, const QString& label, const QColor& colour)
{
    // Emits once per slice, so filling a series with 10 slices sends 10 signals.
    m_slices.push_back(PieSlice{label, value, colour});
    Q_EMIT Changed();
}

void PieSeries::Clear()
{
    // Clearing an empty series stays silent.
    if (m_slices.empty())
        return;
    m_slices.clear();
    Q_EMIT Changed();
}

const PieSlice& PieSeries::Slice(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("PieSeries::Slice: no slice " + std::to_string(index));
    // The reference is into the vector, so the next Add or Clear can invalidate it.
    return m_slices[static_cast<std::size_t>(index)];
}

} // namespace tulve
