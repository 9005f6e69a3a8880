// The chart model: its initial look, that every write reads back and reaches
// the chart's one Changed signal, and the slices a run adds.

#include "analysis/ChartSlice.h"
#include "chart/ChartCodes.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPen.h"
#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chart/ResultsChart.h"
#include "chart/SeriesMarks.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include <QFont>
#include <QSignalSpy>
#include <QTest>

using namespace tulve;

namespace {

// One setting of the chart, reached from the chart as the options dialog
// reaches it.
struct Property
{
    std::function<void(PieChart&, const QVariant&)> Write;
    std::function<QVariant(PieChart&)> Read;
};

template <typename T, typename Object>
Property Make(std::function<Object*(PieChart&)> object, T (Object::*get)() const,
              void (Object::*set)(const T&))
{
    return {[=](PieChart& c, const QVariant& v) { (object(c)->*set)(v.value<T>()); },
            [=](PieChart& c) { return QVariant::fromValue((object(c)->*get)()); }};
}

template <typename T, typename Object>
Property Make(std::function<Object*(PieChart&)> object, T (Object::*get)() const,
              void (Object::*set)(T))
{
    return {[=](PieChart& c, const QVariant& v) { (object(c)->*set)(v.value<T>()); },
            [=](PieChart& c) { return QVariant::fromValue((object(c)->*get)()); }};
}

PieChart* Chart(PieChart& c)
{
    return &c;
}
ChartTitle* Title(PieChart& c)
{
    return c.Title();
}
ChartLegend* Legend(PieChart& c)
{
    return c.Legend();
}
ChartPen* LegendFrame(PieChart& c)
{
    return c.Legend()->Frame();
}
ChartPen* ChartFrame(PieChart& c)
{
    return c.Frame();
}
PieSeries* Series(PieChart& c)
{
    return c.Series(0);
}
ChartPen* SlicePen(PieChart& c)
{
    return c.Series(0)->Pen();
}
SeriesMarks* Marks(PieChart& c)
{
    return c.Series(0)->Marks();
}
ChartPen* MarksFrame(PieChart& c)
{
    return c.Series(0)->Marks()->Frame();
}
ChartPen* MarksArrow(PieChart& c)
{
    return c.Series(0)->Marks()->Arrow();
}

Property Margin(int index)
{
    return {[=](PieChart& c, const QVariant& v) { c.SetMargin(index, v.toInt()); },
            [=](PieChart& c) { return QVariant(c.Margin(index)); }};
}

} // namespace

Q_DECLARE_METATYPE(Property)

class PieChartModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newChartHasTheDesignedLook();
    void newSeriesHasTheDesignedLook();
    void everyWriteReadsBackAndNotifiesOnce_data();
    void everyWriteReadsBackAndNotifiesOnce();
    void slicesOfARunGoInAndClearOut();
    void indexesOutsideTheirRangeThrow();
};

void PieChartModelTest::newChartHasTheDesignedLook()
{
    PieChart chart;
    QCOMPARE(chart.Title()->Text(), QStringList{"Percentage Variances"});
    QVERIFY(chart.Title()->Visible());
    QCOMPARE(chart.Title()->Alignment(), taCenter);
    QCOMPARE(chart.BackColor(), QColor(Qt::white));
    QCOMPARE(chart.Color(), QColor(Qt::white));
    QCOMPARE(chart.Margin(kMarginLeft), 3);
    QCOMPARE(chart.Margin(kMarginTop), 4);
    QCOMPARE(chart.Margin(kMarginRight), 3);
    QCOMPARE(chart.Margin(kMarginBottom), 4);
    QVERIFY(!chart.Frame()->Visible());
    QVERIFY(!chart.AxisVisible());
    QVERIFY(!chart.View3DWalls());
    QVERIFY(chart.View3D());
    QCOMPARE(chart.Elevation(), 315);
    QCOMPARE(chart.Rotation(), 360);
    QCOMPARE(chart.Zoom(), 109);
    QVERIFY(!chart.Orthogonal());

    const ChartLegend& legend = *chart.Legend();
    QVERIFY(legend.Visible());
    QCOMPARE(legend.HorizMargin(), 1);
    QCOMPARE(legend.ShadowSize(), 0);
    QVERIFY(!legend.ResizeChart());
    QVERIFY(legend.Frame()->Visible());
    QCOMPARE(legend.Frame()->Width(), 1);
    QCOMPARE(chart.SeriesCount(), 0);
}

void PieChartModelTest::newSeriesHasTheDesignedLook()
{
    PieChart chart;
    const PieSeries& series = *chart.AddSeries();
    QCOMPARE(chart.SeriesCount(), 1);
    QCOMPARE(series.Title(), QString("Robust Analysis of Variance"));
    QVERIFY(series.Active());
    QVERIFY(series.ShowInLegend());
    QVERIFY(series.Circled());
    QCOMPARE(series.CircleBackColor(), QColor(Qt::white));
    QCOMPARE(series.CustomXRadius(), 0);
    QCOMPARE(series.CustomYRadius(), 0);
    QVERIFY(series.Marks()->Visible());
    QCOMPARE(series.Marks()->ArrowLength(), 8);
    QCOMPARE(series.OtherSliceLabel(), QString("Other"));
    QCOMPARE(series.Name(), QString("Pie"));
    QCOMPARE(series.ValuesMultiplier(), 1.0);
    QVERIFY(!series.Sorted());
    QCOMPARE(series.Count(), 0);
}

void PieChartModelTest::everyWriteReadsBackAndNotifiesOnce_data()
{
    QTest::addColumn<Property>("property");
    QTest::addColumn<QVariant>("value");

    const QColor teal(0, 128, 128);
    QFont font("DejaVu Serif");
    font.setPointSize(17);
    font.setItalic(true);

    QTest::addRow("title text") << Make<QStringList, ChartTitle>(Title, &ChartTitle::Text,
                                                                 &ChartTitle::SetText)
                                << QVariant(QStringList{"one", "two", "three"});
    QTest::addRow("title font") << Make<QFont, ChartTitle>(Title, &ChartTitle::Font,
                                                           &ChartTitle::SetFont)
                                << QVariant(font);
    QTest::addRow("title visible")
        << Make<bool, ChartTitle>(Title, &ChartTitle::Visible, &ChartTitle::SetVisible)
        << QVariant(false);
    QTest::addRow("title alignment")
        << Make<int, ChartTitle>(Title, &ChartTitle::Alignment, &ChartTitle::SetAlignment)
        << QVariant(taRightJustify);
    QTest::addRow("back colour") << Make<QColor, PieChart>(Chart, &PieChart::BackColor,
                                                           &PieChart::SetBackColor)
                                 << QVariant(teal);
    QTest::addRow("control colour")
        << Make<QColor, PieChart>(Chart, &PieChart::Color, &PieChart::SetColor) << QVariant(teal);
    QTest::addRow("margin left") << Margin(kMarginLeft) << QVariant(9);
    QTest::addRow("margin top") << Margin(kMarginTop) << QVariant(5);
    QTest::addRow("margin right") << Margin(kMarginRight) << QVariant(-2);
    QTest::addRow("margin bottom") << Margin(kMarginBottom) << QVariant(32767);
    QTest::addRow("view 3D") << Make<bool, PieChart>(Chart, &PieChart::View3D, &PieChart::SetView3D)
                             << QVariant(false);
    QTest::addRow("chart frame visible")
        << Make<bool, ChartPen>(ChartFrame, &ChartPen::Visible, &ChartPen::SetVisible)
        << QVariant(true);
    QTest::addRow("legend visible")
        << Make<bool, ChartLegend>(Legend, &ChartLegend::Visible, &ChartLegend::SetVisible)
        << QVariant(false);
    QTest::addRow("legend colour")
        << Make<QColor, ChartLegend>(Legend, &ChartLegend::Color, &ChartLegend::SetColor)
        << QVariant(teal);
    QTest::addRow("legend font") << Make<QFont, ChartLegend>(Legend, &ChartLegend::Font,
                                                             &ChartLegend::SetFont)
                                 << QVariant(font);
    QTest::addRow("legend alignment")
        << Make<int, ChartLegend>(Legend, &ChartLegend::Alignment, &ChartLegend::SetAlignment)
        << QVariant(laBottom);
    QTest::addRow("legend shadow size")
        << Make<int, ChartLegend>(Legend, &ChartLegend::ShadowSize, &ChartLegend::SetShadowSize)
        << QVariant(250);
    QTest::addRow("legend shadow colour")
        << Make<QColor, ChartLegend>(Legend, &ChartLegend::ShadowColor,
                                     &ChartLegend::SetShadowColor)
        << QVariant(teal);
    QTest::addRow("legend frame visible")
        << Make<bool, ChartPen>(LegendFrame, &ChartPen::Visible, &ChartPen::SetVisible)
        << QVariant(false);
    QTest::addRow("legend frame colour")
        << Make<QColor, ChartPen>(LegendFrame, &ChartPen::Color, &ChartPen::SetColor)
        << QVariant(teal);
    QTest::addRow("legend frame width")
        << Make<int, ChartPen>(LegendFrame, &ChartPen::Width, &ChartPen::SetWidth) << QVariant(250);
    QTest::addRow("series title") << Make<QString, PieSeries>(Series, &PieSeries::Title,
                                                              &PieSeries::SetTitle)
                                  << QVariant(QString("Renamed"));
    QTest::addRow("series active")
        << Make<bool, PieSeries>(Series, &PieSeries::Active, &PieSeries::SetActive)
        << QVariant(false);
    QTest::addRow("series in legend")
        << Make<bool, PieSeries>(Series, &PieSeries::ShowInLegend, &PieSeries::SetShowInLegend)
        << QVariant(false);
    QTest::addRow("circled") << Make<bool, PieSeries>(Series, &PieSeries::Circled,
                                                      &PieSeries::SetCircled)
                             << QVariant(false);
    QTest::addRow("dark 3D") << Make<bool, PieSeries>(Series, &PieSeries::Dark3D,
                                                      &PieSeries::SetDark3D)
                             << QVariant(false);
    QTest::addRow("custom x radius")
        << Make<int, PieSeries>(Series, &PieSeries::CustomXRadius, &PieSeries::SetCustomXRadius)
        << QVariant(300);
    QTest::addRow("custom y radius")
        << Make<int, PieSeries>(Series, &PieSeries::CustomYRadius, &PieSeries::SetCustomYRadius)
        << QVariant(120);
    QTest::addRow("slice border visible")
        << Make<bool, ChartPen>(SlicePen, &ChartPen::Visible, &ChartPen::SetVisible)
        << QVariant(false);
    QTest::addRow("slice border width")
        << Make<int, ChartPen>(SlicePen, &ChartPen::Width, &ChartPen::SetWidth) << QVariant(3);
    QTest::addRow("slice border colour")
        << Make<QColor, ChartPen>(SlicePen, &ChartPen::Color, &ChartPen::SetColor)
        << QVariant(teal);
    QTest::addRow("slice border style")
        << Make<int, ChartPen>(SlicePen, &ChartPen::Style, &ChartPen::SetStyle)
        << QVariant(psDashDotDot);
    QTest::addRow("marks visible")
        << Make<bool, SeriesMarks>(Marks, &SeriesMarks::Visible, &SeriesMarks::SetVisible)
        << QVariant(false);
    QTest::addRow("marks back colour")
        << Make<QColor, SeriesMarks>(Marks, &SeriesMarks::BackColor, &SeriesMarks::SetBackColor)
        << QVariant(teal);
    QTest::addRow("marks font") << Make<QFont, SeriesMarks>(Marks, &SeriesMarks::Font,
                                                            &SeriesMarks::SetFont)
                                << QVariant(font);
    QTest::addRow("marks style") << Make<int, SeriesMarks>(Marks, &SeriesMarks::Style,
                                                           &SeriesMarks::SetStyle)
                                 << QVariant(smsLabel);
    QTest::addRow("marks frame style")
        << Make<int, ChartPen>(MarksFrame, &ChartPen::Style, &ChartPen::SetStyle)
        << QVariant(psDot);
    QTest::addRow("marks frame width")
        << Make<int, ChartPen>(MarksFrame, &ChartPen::Width, &ChartPen::SetWidth) << QVariant(4);
    QTest::addRow("arrow colour") << Make<QColor, ChartPen>(MarksArrow, &ChartPen::Color,
                                                            &ChartPen::SetColor)
                                  << QVariant(teal);
    QTest::addRow("arrow length") << Make<int, SeriesMarks>(Marks, &SeriesMarks::ArrowLength,
                                                            &SeriesMarks::SetArrowLength)
                                  << QVariant(-3);
}

void PieChartModelTest::everyWriteReadsBackAndNotifiesOnce()
{
    QFETCH(Property, property);
    QFETCH(QVariant, value);
    PieChart chart;
    chart.AddSeries();
    QVERIFY(property.Read(chart) != value);

    QSignalSpy changed(&chart, &PieChart::Changed);
    property.Write(chart, value);
    QCOMPARE(property.Read(chart), value);
    QCOMPARE(changed.count(), 1);

    // Writing what is already there is no change: a view would repaint for nothing.
    property.Write(chart, value);
    QCOMPARE(changed.count(), 1);
}

void PieChartModelTest::slicesOfARunGoInAndClearOut()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ChartSlices run{{"Geochemical", 95.609758, {0, 0, 255}},
                          {"Sampling", 3.4146337, {255, 0, 0}},
                          {"Analysis", nan, {255, 255, 0}}};
    const std::unique_ptr<PieChart> chart = MakeResultsChart(run);
    QCOMPARE(chart->SeriesCount(), 1);
    PieSeries& series = *chart->Series(0);
    QCOMPARE(series.Count(), 3);
    QCOMPARE(series.Slice(0), (PieSlice{"Geochemical", 95.609758, QColor(0, 0, 255)}));
    QCOMPARE(series.Slice(1).Colour, QColor(255, 0, 0));
    QCOMPARE(series.Slice(2).Label, QString("Analysis"));
    QVERIFY(std::isnan(series.Slice(2).Value));

    QSignalSpy changed(chart.get(), &PieChart::Changed);
    series.Clear();
    QCOMPARE(series.Count(), 0);
    QCOMPARE(changed.count(), 1);
    series.Clear();
    QCOMPARE(changed.count(), 1);
    // Settings outlive the slices: a new run keeps the user's look.
    series.SetCircled(false);
    series.AddSlice(run[0]);
    QVERIFY(!series.Circled());
    QCOMPARE(changed.count(), 3);
}

void PieChartModelTest::indexesOutsideTheirRangeThrow()
{
    PieChart chart;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Margin(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Margin(4));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.SetMargin(4, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Series(0));
    const PieSeries& series = *chart.AddSeries();
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, series.Slice(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Series(1));
}

QTEST_MAIN(PieChartModelTest)
#include "PieChartModelTest.moc"
