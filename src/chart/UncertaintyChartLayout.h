#pragma once

#include <functional>
#include <vector>

#include <QLineF>
#include <QRectF>
#include <QString>

#include "chart/UncertaintyBars.h"

namespace tulve {

// What decides the bar chart of an uncertainty statement: the area to fill,
// the bars (UncertaintyBars), the scale, and how large the painter's text is.
struct UncertaintyChartRequest
{
    QRectF Area;
    std::vector<UncertaintyBar> Bars;
    bool Log = false;
    double LineHeight = 14.0;
    // The width of a text in the painter's font.
    std::function<double(const QString&)> TextWidth;
};

struct UncertaintyChartText
{
    QRectF Box;
    QString Text;
    int Alignment = 0; // Qt::Alignment flags

    bool operator==(const UncertaintyChartText&) const = default;
};

struct UncertaintyChartBarShape
{
    int Slot =
        0; // 0..3 as in UncertaintyBars: classical k = 2, classical t, robust k = 2, robust t
    QRectF Body;
    bool HasWhiskers = false;
    QLineF Whisker; // from the lower to the upper limit
    QLineF LowCap;
    QLineF HighCap;

    bool operator==(const UncertaintyChartBarShape&) const = default;
};

// Everything the chart paints, in the request's coordinates. A request
// without bars is Empty (the painter says there is no statement); an area
// too small for a readable chart gives a layout with nothing in it.
struct UncertaintyChartLayout
{
    bool Empty = true;
    QRectF Plot;
    UncertaintyChartText AxisTitle;
    std::vector<double> TickValues; // bottom to top
    std::vector<QLineF> GridLines;
    std::vector<UncertaintyChartText> TickLabels;
    std::vector<UncertaintyChartBarShape> Bars; // defined figures only
    std::vector<UncertaintyChartText> LevelLabels;
    std::vector<QRectF> LegendSwatches; // one per slot
    std::vector<UncertaintyChartText> LegendTexts;
    // The legend's last entry says what the whiskers are.
    QLineF LegendWhisker;
    UncertaintyChartText WhiskerNote;

    bool operator==(const UncertaintyChartLayout&) const = default;
};

// Lays the chart out: U' in percent from 0 on a linear axis, or F_U from 1 on
// a logarithmic one. The axis reaches the highest drawn bar or whisker: a
// withheld figure (Defined false) is neither drawn nor counted. Linear ticks
// are a round step apart (1, 2 or 5 x 10^n); log ticks stand at round values
// (1, 1.1, 1.2, 1.5, 2, 3, 5 x 10^n, thinned to 1, 2, 5 and then to powers of
// ten as the range grows).
UncertaintyChartLayout LayoutUncertaintyChart(const UncertaintyChartRequest& request);

// A tick's text: plain decimals from 0.0001 up to below 10 000 000 ("0.5",
// "2000"), beyond them a multiple of a power of ten ("2×10⁸"), never the
// exponent notation of a number format.
QString UncertaintyTickText(double value);

// The bars' names in the legend, by slot.
QString UncertaintyBarName(int slot);

} // namespace tulve
