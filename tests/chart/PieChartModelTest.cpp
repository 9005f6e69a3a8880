// The chart model: its initial look, that every write reads back and reaches
// the chart's one Changed signal, and the slices a run adds.

#include <cmath>
#include <limits>
#include <stdexcept>

#include <QFont>
#include <QLocale>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "analysis/ChartSlice.h"
#include "chart/ChartCodes.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPen.h"
#include "chart/ChartProperties.h"
#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chart/ResultsChart.h"
#include "chart/SeriesMarks.h"

using namespace tulve;

namespace {

// Values different from `current` to write into a setting of its type: for
// numbers also ones outside any sensible range, which the model keeps as
// written; for texts and lists also the empty one.
QVariantList ValuesOtherThan(const QVariant& current)
{
    // The caller writes the returned values one after another and expects a signal for each, so
    // every value has to differ from the one written before it as well as from the starting value.
    switch (current.metaType().id()) {
    case QMetaType::Bool:
        return {!current.toBool()};
    case QMetaType::Int:
        return {current.toInt() + 37, -3, 32767};
    case QMetaType::Double:
        return {current.toDouble() + 2.5, -1.0};
    case QMetaType::QColor:
        // If the setting already holds this colour, magenta is used, since writing an equal value
        // would send no signal.
        return {QVariant(current.value<QColor>() == QColor(0, 128, 128) ? QColor(Qt::magenta)
                                                                        : QColor(0, 128, 128))};
    case QMetaType::QFont: {
        QFont font("DejaVu Serif");
        font.setPointSize(17);
        font.setItalic(true);
        return {QVariant(font)};
    }
    case QMetaType::QString:
        return {current.toString() + " renamed", QString()};
    case QMetaType::QStringList:
        return {QStringList{"one", "two", "three"}, QStringList()};
    case QMetaType::QLocale:
        return {QVariant(QLocale(QLocale::German, QLocale::Germany))};
    default:
        // The empty list makes the calling test fail, so a setting of a new type needs a case here
        // before it can pass.
        return {};
    }
}

// The chart needs a series first, because Series(0) throws on a chart without one. The target
// holds pointers, so the chart has to outlive it.
ChartTarget TargetOf(PieChart& chart)
{
    return {&chart, chart.Series(0)};
}

} // namespace

// Qt Test runs each private slot as a test of its own, and each builds its own chart, so their
// order does not matter. Q_OBJECT in a .cpp file is what makes the .moc include at the end
// necessary.
class PieChartModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void NewChartHasTheDesignedLook();
    void NewSeriesHasTheDesignedLook();
    void EverySettingReadsBackAloneAndNotifiesOnce();
    void SettingsRefuseAMissingPartOrAWrongType();
    void SlicesOfARunGoInAndClearOut();
    void IndexesOutsideTheirRangeThrow();
};

void PieChartModelTest::NewChartHasTheDesignedLook()
{
    PieChart chart;
    // The expected values are written out as literals, so changing a default in the model fails
    // here until both places agree.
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
    // By ViewTiltForElevation, 315 is a tilt of 360 - 315 = 45 degrees.
    QCOMPARE(chart.Elevation(), 315);
    QCOMPARE(chart.Rotation(), 360);
    QCOMPARE(chart.Zoom(), 109);
    QVERIFY(!chart.Orthogonal());
    QCOMPARE(chart.Perspective(), 15);
    QCOMPARE(chart.Chart3DPercent(), 15);
    // Marks write their numbers the same way in every process, whatever its locale.
    QCOMPARE(chart.NumberLocale(), QLocale::c());

    const ChartLegend& legend = *chart.Legend();
    QVERIFY(legend.Visible());
    QCOMPARE(legend.HorizMargin(), 1);
    QCOMPARE(legend.ShadowSize(), 0);
    QVERIFY(!legend.ResizeChart());
    QVERIFY(legend.Frame()->Visible());
    QCOMPARE(legend.Frame()->Width(), 1);
    QCOMPARE(chart.SeriesCount(), 0);
}

void PieChartModelTest::NewSeriesHasTheDesignedLook()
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
    // A new series comes without sample slices, so whatever it shows later was added by a caller.
    QCOMPARE(series.Count(), 0);
}

void PieChartModelTest::EverySettingReadsBackAloneAndNotifiesOnce()
{
    QSet<QString> names;
    // Walking the table itself means that a new setting is tested as soon as it has an entry.
    for (const ChartProperty& property : ChartProperties()) {
        const QString name = property.Name();
        QVERIFY2(!names.contains(name), qPrintable(name + " is in the table twice"));
        names.insert(name);

        // A fresh chart for each setting keeps the values written for one from affecting the next.
        PieChart chart;
        chart.AddSeries();
        const ChartTarget target = TargetOf(chart);
        // The type an entry declares has to be the type it really reads, because the values to
        // write are chosen by the type read.
        QCOMPARE(property.Read(target).metaType(), property.Type());
        const QVariantList values = ValuesOtherThan(property.Read(target));
        QVERIFY2(!values.isEmpty(), qPrintable(name + " has a type the test cannot vary"));

        for (const QVariant& value : values) {
            // Every other setting as it was, to show that the entry reaches
            // its own setting and no neighbour's.
            std::vector<QVariant> before;
            for (const ChartProperty& other : ChartProperties())
                before.push_back(other.Read(target));

            // The spy is created anew for each value, so its count starts at 0 and must be 1 after
            // the first write.
            QSignalSpy changed(&chart, &PieChart::Changed);
            property.Write(target, value);
            QVERIFY2(property.Read(target) == value, qPrintable(name));
            QVERIFY2(changed.count() == 1, qPrintable(name));
            // Writing what is already there is no change: a view would repaint for nothing.
            property.Write(target, value);
            QVERIFY2(changed.count() == 1, qPrintable(name));

            // The snapshot was filled in table order, so before[i] belongs to entry i. The entry
            // just written is the only one allowed to differ.
            for (std::size_t i = 0; i < before.size(); ++i) {
                const ChartProperty& other = ChartProperties()[i];
                if (other.Name() != name)
                    QVERIFY2(other.Read(target) == before[i],
                             qPrintable(name + " also changed " + other.Name()));
            }
        }
        // Comparing addresses shows that the lookup returns the table's own entry and not a copy
        // or another entry.
        QCOMPARE(&ChartPropertyNamed(name), &property);
    }
}

void PieChartModelTest::SettingsRefuseAMissingPartOrAWrongType()
{
    PieChart chart;
    const ChartProperty& seriesTitle = ChartPropertyNamed(u"Series.Title");
    // The chart is there but the series is not, which a setting of the series has to refuse rather
    // than follow the null pointer.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, seriesTitle.Read({&chart, nullptr}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             seriesTitle.Write({&chart, nullptr}, QString("x")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             ChartPropertyNamed(u"BackColor").Read({nullptr, nullptr}));
    // A setting of the chart itself works without a series.
    QCOMPARE(ChartPropertyNamed(u"BackColor").Read({&chart, nullptr}), QVariant(QColor(Qt::white)));

    // A width given as text is refused, not read as 0.
    const ChartProperty& width = ChartPropertyNamed(u"Legend.Frame.Width");
    // QVariant would convert the text "7" to the number 7 and an invalid variant to 0, so the type
    // has to be checked before any conversion.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, width.Write({&chart, nullptr}, QString("7")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, width.Write({&chart, nullptr}, QVariant()));
    // Neither refused write may leave a trace: the width is still the initial 1.
    QCOMPARE(chart.Legend()->Frame()->Width(), 1);
    // Two letters of Width are swapped, so the name matches no entry; the lookup throws instead of
    // returning some default.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, ChartPropertyNamed(u"Legend.Frame.Widht"));
}

void PieChartModelTest::SlicesOfARunGoInAndClearOut()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ChartSlices run{{"Geochemical", 95.609758, {0, 0, 255}},
                          {"Sampling", 3.4146337, {255, 0, 0}},
                          {"Analysis", nan, {255, 255, 0}}};
    const std::unique_ptr<PieChart> chart = MakeResultsChart(run);
    QCOMPARE(chart->SeriesCount(), 1);
    PieSeries& series = *chart->Series(0);
    QCOMPARE(series.Count(), 3);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(series.Slice(0), (PieSlice{"Geochemical", 95.609758, QColor(0, 0, 255)}));
    QCOMPARE(series.Slice(1).Colour, QColor(255, 0, 0));
    QCOMPARE(series.Slice(2).Label, QString("Analysis"));
    // NaN is not equal to itself, so comparing this slice as a whole, as done for the first, would
    // fail even when the value is right.
    QVERIFY(std::isnan(series.Slice(2).Value));

    QSignalSpy changed(chart.get(), &PieChart::Changed);
    series.Clear();
    QCOMPARE(series.Count(), 0);
    QCOMPARE(changed.count(), 1);
    // Clearing an empty series changes nothing and must stay silent, so the count remains 1.
    series.Clear();
    QCOMPARE(changed.count(), 1);
    // Settings outlive the slices: a new run keeps the user's look.
    series.SetCircled(false);
    series.AddSlice(run[0]);
    QVERIFY(!series.Circled());
    // SetCircled and AddSlice each add one signal to the one from the first Clear: 1 + 1 + 1 = 3.
    QCOMPARE(changed.count(), 3);
}

void PieChartModelTest::IndexesOutsideTheirRangeThrow()
{
    PieChart chart;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Margin(-1));
    // The four margins have indexes 0 to 3, so -1 and 4 are the nearest values outside on either
    // side.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Margin(4));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.SetMargin(4, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Series(0));
    const PieSeries& series = *chart.AddSeries();
    // The new series holds no slices yet, so even index 0 is out of range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, series.Slice(0));
    // With one series added, 0 has become valid and 1 is the first index past the end.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, chart.Series(1));
}

// The macro also creates the Qt application object before the tests run, which QFont relies on.
QTEST_MAIN(PieChartModelTest)
#include "PieChartModelTest.moc"
