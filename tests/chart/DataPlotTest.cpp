// The variability chart: what the plot takes from a run, which sites a file
// shows, and that the red marks are drawn exactly where something was pulled in.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QTest>

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/ResultsReport.h"
#include "chart/ChartExport.h"
#include "chart/DataPlot.h"
#include "chart/DataPlotRenderer.h"
#include "dataset/NestedDataset.h"
#include "files/ProjectFile.h"

using namespace tulve;

namespace {

struct RunOf
{
    NestedDataset Dataset;
    AnalysisResults Results;
};

RunOf Analysed(NestedDataset dataset)
{
    RunOf run{std::move(dataset), {}};
    std::ostringstream text;
    ResultsReport report;
    report.OpenReport(text);
    RunAnalysis(run.Dataset, 1.5, kConsistencyConstant, run.Results, report, {});
    return run;
}

RunOf Project(const char* path)
{
    return Analysed(ReadProjectFile(std::filesystem::path(path)).value());
}

int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 180 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
        }
    return count;
}

} // namespace

class DataPlotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nitrateSurveyMarksWhatWasPulledIn();
    void manySitesKeepTheLargestAdjustmentsInGridOrder_data();
    void manySitesKeepTheLargestAdjustmentsInGridOrder();
    void redMarksOnlyWhereSomethingWasPulledIn();
    void paintingOnlyTheExposedColumnsDrawsThemAlike();
};

void DataPlotTest::nitrateSurveyMarksWhatWasPulledIn()
{
    const RunOf run = Project(TULVE_TEST_DATA_DIR "/nitrate-8x2x2.prj");
    const DataPlot plot = MakeDataPlot(run.Dataset, run.Results);
    QCOMPARE(plot.Sites.size(), std::size_t{8});
    QCOMPARE(plot.SiteCount, 8);
    const DataPlot::Site& c = plot.Sites[2];
    QCOMPARE(c.Reference, std::string("C"));
    QCOMPARE(c.Samples[0].Mean, 5805.5f);
    QCOMPARE(c.Samples[1].Mean, 3921.5f);
    QVERIFY(c.Samples[0].Adjusted && c.Samples[1].Adjusted);
    QVERIFY(!c.Adjusted);
    for (const DataPlot::Site& site : plot.Sites) {
        if (site.Reference != "C") {
            for (const DataPlot::Sample& sample : site.Samples)
                QVERIFY2(!sample.Adjusted, site.Reference.c_str());
        }
    }
    // F's wild pair of analyses is drawn where the robust analysis counted it:
    // within the limit of its sample's robust location.
    const DataPlot::Sample& f = plot.Sites[5].Samples[0];
    QVERIFY(plot.Pulled(f, 0) && plot.Pulled(f, 1));
    QVERIFY(plot.PulledTo(f, 0) < plot.Value(f, 0) && plot.PulledTo(f, 1) > plot.Value(f, 1));
    QCOMPARE(plot.Value(f, 0), 4904.0f);
    QCOMPARE(plot.Value(plot.Sites[7].Samples[1], 1), 5192.0f); // the last value of the grid
    const DataPlot::Sample& f2 = plot.Sites[5].Samples[1];
    QVERIFY(!plot.Pulled(f2, 0));
    QCOMPARE(plot.PulledTo(f2, 0), plot.Value(f2, 0));
    QVERIFY(plot.Sites[4].Adjusted); // E, at the geochemical level
    QCOMPARE(plot.ClassicalMean, run.Results.Classical.Mean);
    QCOMPARE(plot.RobustMean, run.Results.Robust.Mean);
    QCOMPARE(DataPlotTitle(LimitedDataPlot(plot)), std::string("Data and robust adjustments"));
}

void DataPlotTest::manySitesKeepTheLargestAdjustmentsInGridOrder_data()
{
    QTest::addColumn<int>("sites");
    QTest::addColumn<QString>("title");
    QTest::newRow("60 sites: all") << 60 << "Data and robust adjustments";
    QTest::newRow("61 sites") << 61 << "Data and robust adjustments (60 of 61 sites)";
    QTest::newRow("200 sites") << 200 << "Data and robust adjustments (60 of 200 sites)";
}

void DataPlotTest::manySitesKeepTheLargestAdjustmentsInGridOrder()
{
    QFETCH(int, sites);
    QFETCH(QString, title);
    DataPlot plot;
    plot.SiteCount = sites;
    for (int i = 0; i < sites; ++i) {
        DataPlot::Site site;
        site.Row = i;
        // Every seventh site adjusted, the later ones more strongly.
        site.LargestRatio = i % 7 == 3 ? 2.0 + i : 0.0;
        plot.Sites.push_back(site);
    }
    const DataPlot limited = LimitedDataPlot(plot);
    QCOMPARE(QString::fromStdString(DataPlotTitle(limited)), title);
    QCOMPARE(static_cast<int>(limited.Sites.size()), std::min(sites, 60));
    int adjusted = 0;
    for (std::size_t s = 0; s < limited.Sites.size(); ++s) {
        if (s > 0)
            QVERIFY(limited.Sites[s - 1].Row < limited.Sites[s].Row);
        adjusted += limited.Sites[s].LargestRatio > 0 ? 1 : 0;
    }
    int adjustedInAll = 0;
    for (const DataPlot::Site& site : plot.Sites)
        adjustedInAll += site.LargestRatio > 0 ? 1 : 0;
    QCOMPARE(adjusted, std::min(adjustedInAll, 60)); // no adjusted site gives way to a plain one
    // The places left go to the plain sites first in the grid.
    std::vector<int> plainKept;
    for (const DataPlot::Site& site : limited.Sites)
        if (site.LargestRatio == 0)
            plainKept.push_back(site.Row);
    std::vector<int> firstPlain;
    for (int i = 0; i < sites && firstPlain.size() < plainKept.size(); ++i)
        if (i % 7 != 3)
            firstPlain.push_back(i);
    QCOMPARE(plainKept, firstPlain);
}

void DataPlotTest::redMarksOnlyWhereSomethingWasPulledIn()
{
    const RunOf nitrate = Project(TULVE_TEST_DATA_DIR "/nitrate-8x2x2.prj");
    const RunOf worked = Project(TULVE_EXAMPLES_DIR "/worked-2x2x2.prj");
    QVERIFY(worked.Results.Adjustments.empty());
    auto image = [](const RunOf& run, bool withAdjustments) {
        AnalysisResults results = run.Results;
        if (!withAdjustments)
            results.Adjustments.clear();
        const DataPlot plot = MakeDataPlot(run.Dataset, results);
        return RenderPaintingImage(
            [&plot](QPainter& painter, const QRectF& rect) { PaintDataPlot(painter, plot, rect); },
            DataPlotSize(plot));
    };
    // The legend alone has a little red; the marks add much more.
    const int legend = RedPixels(image(worked, true));
    QVERIFY(legend > 0);
    QCOMPARE(RedPixels(image(nitrate, false)), legend);
    QVERIFY(RedPixels(image(nitrate, true)) > legend + 100);
}

// A scrolled view paints only the columns in view: there the picture must be
// the whole plot's.
void DataPlotTest::paintingOnlyTheExposedColumnsDrawsThemAlike()
{
    const RunOf run = Project(TULVE_EXAMPLES_DIR "/soil-copper-40x2x2.prj");
    const DataPlot plot = MakeDataPlot(run.Dataset, run.Results);
    const QSize size = DataPlotSize(plot);
    const QRectF rect(QPointF(0, 0), QSizeF(size));
    const DataPlotFrame frame(plot, rect);
    const QRect exposed(static_cast<int>(frame.Area.left() + 10 * frame.Column), 0,
                        static_cast<int>(3 * frame.Column), size.height());
    auto image = [&](const QRectF& part) {
        return RenderPaintingImage(
            [&](QPainter& painter, const QRectF& r) { PaintDataPlot(painter, plot, r, part); },
            size);
    };
    const QImage whole = image({});
    const QImage part = image(QRectF(exposed));
    QCOMPARE(part.copy(exposed), whole.copy(exposed));
    QVERIFY(part != whole); // the columns out of view were left out
    const auto [first, last] = frame.ColumnsIn(QRectF(exposed));
    // Columns 10 to 12 are in view; the work stays near them.
    QVERIFY(first <= 10 && first >= 8);
    QVERIFY(last >= 13 && last <= 15);
}

QTEST_MAIN(DataPlotTest)
#include "DataPlotTest.moc"
