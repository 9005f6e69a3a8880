// The bar chart of the uncertainty statement as plain geometry: its axis, its
// ticks, which bars it draws and where.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "chart/UncertaintyChartLayout.h"

namespace tulve {
namespace {

// The area does not start at the origin, so a layout that forgot to add its left or top edge would
// miss the expected places.
const QRectF kArea(10, 20, 640, 260);
constexpr double kLine = 14;

// Twelve bars (Sampling, Analysis, Measurement; four slots each), all with
// `value`, whiskers from value / 2 to `high`.
std::vector<UncertaintyBar> Bars(double value, double high)
{
    std::vector<UncertaintyBar> bars;
    for (VarianceLevel level :
         {VarianceLevel::Sampling, VarianceLevel::Analysis, VarianceLevel::Measurement})
        for (int slot = 0; slot < 4; ++slot) {
            // The slot encodes the kind of bar: 0 is classical with k = 2, 1 classical t-based, 2
            // robust with k = 2 and 3 robust t-based. The bars are pushed in the order in which
            // the chart is expected to place them.
            UncertaintyBar bar;
            bar.Level = level;
            bar.Robust = slot >= 2;
            bar.TBased = slot % 2 == 1;
            bar.Defined = true;
            bar.Value = value;
            bar.HasWhiskers = true;
            bar.Low = value / 2;
            bar.High = high;
            bars.push_back(bar);
        }
    return bars;
}

UncertaintyChartLayout Layout(std::vector<UncertaintyBar> bars, bool log,
                              const QRectF& area = kArea)
{
    UncertaintyChartRequest request;
    request.Area = area;
    request.Bars = std::move(bars);
    request.Log = log;
    request.LineHeight = kLine;
    // A fixed 7 units per character stands in for font metrics, so the geometry is the same on
    // machines with different fonts.
    request.TextWidth = [](const QString& text) { return 7.0 * text.size(); };
    return LayoutUncertaintyChart(request);
}

// True if `inner` lies in `outer`, give or take half a unit on each side to absorb rounding.
bool Inside(const QRectF& outer, const QRectF& inner)
{
    const double slack = 0.5;
    return inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack &&
           inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack;
}

// One row of the tick test: the bars' value, the top of their whiskers and the tick values
// expected from them.
struct TickCase
{
    const char* Name;
    bool Log;
    double Value;
    double High;
    std::vector<double> Ticks;
};

TEST(UncertaintyChartLayout, AxisTicksAreRoundAndReachTheHighestFigure)
{
    // The whisker's top decides the last tick, not the bar: 13.9 with a whisker to 18.9 needs 20,
    // although 15 would hold the bar. A figure exactly on a tick, such as 4, adds no further one.
    const TickCase cases[] = {
        {"linear, below 10", false, 3.1, 7.3, {0, 2, 4, 6, 8}},
        {"linear, whisker sets the top", false, 13.9, 18.9, {0, 5, 10, 15, 20}},
        {"linear, exactly on a tick", false, 2, 4, {0, 1, 2, 3, 4}},
        {"linear, tiny", false, 0.0011, 0.0013, {0, 0.0005, 0.001, 0.0015}},
        {"log, narrow", true, 1.3, 1.6, {1, 1.1, 1.2, 1.5, 2}},
        {"log, wide", true, 12, 40, {1, 2, 5, 10, 20, 50}},
        {"log, very wide", true, 3e4, 9e5, {1, 10, 100, 1000, 1e4, 1e5, 1e6}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const UncertaintyChartLayout layout = Layout(Bars(c.Value, c.High), c.Log);
        // The sizes must agree before the loop indexes both lists, hence ASSERT and not EXPECT.
        ASSERT_EQ(layout.TickValues.size(), c.Ticks.size());
        for (std::size_t i = 0; i < c.Ticks.size(); ++i)
            EXPECT_NEAR(layout.TickValues[i], c.Ticks[i], 1e-9 * c.Ticks.back()) << i;
        // The top tick stands at the top of the plot, the first at its foot.
        EXPECT_DOUBLE_EQ(layout.GridLines.back().y1(), layout.Plot.top());
        // On the linear scale the foot is 0 and on the log scale 1, the first tick of the
        // respective rows.
        EXPECT_DOUBLE_EQ(layout.GridLines.front().y1(), layout.Plot.bottom());
    }
}

TEST(UncertaintyChartLayout, WithheldFiguresAreNeitherDrawnNorScaled)
{
    std::vector<UncertaintyBar> bars = Bars(3, 4);
    // An absurd t-based figure that the statement withholds.
    bars[1].Defined = false;
    // Had this figure been scaled, the axis would reach up to 1e15 and the other bars would shrink
    // to nothing.
    bars[1].Value = 2.3e14;
    bars[1].High = 1e15;
    const UncertaintyChartLayout layout = Layout(bars, false);
    // The remaining bars end at 4, so the axis does too.
    EXPECT_DOUBLE_EQ(layout.TickValues.back(), 4);
    EXPECT_EQ(layout.Bars.size(), 11u);
    // Bars of slot 1 are expected in the second and third groups. The limit of 80 units from the
    // plot's left edge picks out the first group, where that slot must stay empty.
    for (const UncertaintyChartBarShape& shape : layout.Bars)
        EXPECT_FALSE(shape.Slot == 1 && shape.Body.left() < layout.Plot.left() + 80);
    // Its level is still named, so the groups keep their places.
    EXPECT_EQ(layout.LevelLabels.size(), 3u);
}

TEST(UncertaintyChartLayout, BarsAndWhiskersStandAtTheirFigures)
{
    const UncertaintyChartLayout layout = Layout(Bars(6, 8), false);
    ASSERT_EQ(layout.Bars.size(), 12u);
    const QRectF& plot = layout.Plot;
    // Maps a figure to its y on an axis from 0 to 8, the top tick for whiskers up to 8. The y
    // grows downwards, so 6 lies three quarters of the plot's height above its foot.
    auto at = [&plot](double v) { return plot.bottom() - v / 8 * plot.height(); };
    for (const UncertaintyChartBarShape& shape : layout.Bars) {
        EXPECT_NEAR(shape.Body.top(), at(6), 1e-9);
        EXPECT_NEAR(shape.Body.bottom(), plot.bottom(), 1e-9);
        ASSERT_TRUE(shape.HasWhiskers);
        // Bars() puts the lower end at half the value, here 6 / 2 = 3.
        EXPECT_NEAR(shape.Whisker.y1(), at(3), 1e-9);
        EXPECT_NEAR(shape.Whisker.y2(), at(8), 1e-9);
        EXPECT_NEAR(shape.Whisker.x1(), shape.Body.center().x(), 1e-9);
    }
    // Neighbouring bars do not overlap, and the groups follow the levels.
    for (std::size_t i = 1; i < layout.Bars.size(); ++i)
        EXPECT_LE(layout.Bars[i - 1].Body.right(), layout.Bars[i].Body.left() + 1e-9);
    EXPECT_EQ(layout.LevelLabels[0].Text, QStringLiteral("Sampling"));
    EXPECT_EQ(layout.LevelLabels[2].Text, QStringLiteral("Measurement"));

    // On the log scale the axis is logarithmic from 1: the value sits at its
    // share of the decades.
    const UncertaintyChartLayout log = Layout(Bars(10, 20), true);
    // The top tick is read from the layout. If it is 20, the share of the value 10 is ln 10 / ln
    // 20 = 0.77 of the plot's height.
    const double share = std::log(10.0) / std::log(log.TickValues.back());
    EXPECT_NEAR(log.Bars[0].Body.top(), log.Plot.bottom() - share * log.Plot.height(), 1e-9);
    EXPECT_EQ(log.AxisTitle.Text, QStringLiteral("F_U"));
    EXPECT_EQ(layout.AxisTitle.Text, QStringLiteral("U′ %"));
}

TEST(UncertaintyChartLayout, EverythingIsInsideTheAreaAndTheWhiskersAreExplained)
{
    // The offset default area, a small one and a large one, so that the texts are checked both
    // where room is short and where it is plentiful.
    for (const QRectF& area : {kArea, QRectF(0, 0, 360, 200), QRectF(0, 0, 1280, 520)}) {
        SCOPED_TRACE(area.width());
        // Figures around 1e9 give labels with powers of ten, which are the wide ones to place.
        const UncertaintyChartLayout layout = Layout(Bars(1.5e9, 2e9), false, area);
        ASSERT_FALSE(layout.Bars.empty());
        EXPECT_TRUE(Inside(area, layout.Plot));
        EXPECT_TRUE(Inside(area, layout.AxisTitle.Box));
        EXPECT_TRUE(Inside(area, layout.WhiskerNote.Box));
        for (const UncertaintyChartText& t : layout.TickLabels)
            EXPECT_TRUE(Inside(area, t.Box)) << t.Text.toStdString();
        for (const UncertaintyChartText& t : layout.LegendTexts)
            EXPECT_TRUE(Inside(area, t.Box)) << t.Text.toStdString();
        // The ticks run upwards while y grows downwards, so each label must end above the top of
        // the one before it.
        for (std::size_t i = 1; i < layout.TickLabels.size(); ++i)
            EXPECT_LE(layout.TickLabels[i].Box.bottom(), layout.TickLabels[i - 1].Box.top() + 1e-9);
        EXPECT_TRUE(layout.WhiskerNote.Text.contains(QStringLiteral("confidence interval")));
        EXPECT_EQ(layout.TickLabels.back().Text, QStringLiteral("2×10⁹"));
    }
}

TEST(UncertaintyChartLayout, NoBarsOrNoRoom)
{
    EXPECT_TRUE(Layout({}, false).Empty);
    // An area of 60 by 50 has no room for the plot. That differs from having no bars: Empty stays
    // false, but neither bars nor tick labels are laid out.
    const UncertaintyChartLayout cramped = Layout(Bars(3, 4), false, QRectF(0, 0, 60, 50));
    EXPECT_FALSE(cramped.Empty);
    EXPECT_TRUE(cramped.Bars.empty());
    EXPECT_TRUE(cramped.TickLabels.empty());
    // Figures that are all 0 still give an axis.
    EXPECT_EQ(Layout(Bars(0, 0), false).TickValues.back(), 1);
    const double inf = std::numeric_limits<double>::infinity();
    // Infinite figures must not reach the scale; the log axis falls back to 1 to 2, as the linear
    // one does to 0 to 1 for zeros.
    EXPECT_EQ(Layout(Bars(inf, inf), true).TickValues.back(), 2);
}

// The texts are compared exactly. 0.1 + 0.2 is 0.30000000000000004 in binary and has to read
// "0.3", 5e6 is still written out while 2e8 takes a power, and a factor of 1 is left out, as in
// 10¹⁵.
TEST(UncertaintyChartLayout, TickTextsNeverUseExponentNotation)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {0.5, "0.5"},         {0.1 + 0.2, "0.3"}, {2000, "2000"},
        {0.0002, "0.0002"}, {5e6, "5000000"},     {2e8, "2×10⁸"},     {1e15, "10¹⁵"},
        {5e-6, "5×10⁻⁶"},   {2.5e12, "2.5×10¹²"}, {1.2, "1.2"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(UncertaintyTickText(value).toStdString(), text) << value;
}

} // namespace
} // namespace tulve
