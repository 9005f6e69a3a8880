/*
 * Runs the whole analysis on small nested datasets and checks the figures, the report text, the
 * chart slices and the convergence passes it yields. Most tests go through Analyse, which collects
 * all of these in one RunOutput; the last two call RunAnalysis directly, because they need a
 * refused factor or a report that failed to open. Expected figures are mostly compared as text, so
 * the rounding and padding of the formatting are tested along with the arithmetic.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/AnalysisResults.h"
#include "analysis/AnalysisRun.h"
#include "analysis/ResultsReport.h"
#include "support/Datasets.h"
#include "support/Levels.h"

namespace tulve {
namespace {

using test::MakeDataset;
using test::WorkedExample;

using test::A;
using test::G;
using test::M;
using test::S;

struct RunOutput
{
    AnalysisResults Results;
    ChartSlices Slices;
    std::string Report;
    RobustConvergence Convergence;
};

// Takes the dataset by value, so a caller's data is the same for a second run whatever RunAnalysis
// does to its argument.
RunOutput Analyse(NestedDataset dataset, double factor = kDefaultOutlierFactor)
{
    RunOutput run;
    std::ostringstream out;
    ResultsReport report;
    // The report writes into `out`, so it is opened before the run and the text is taken after it.
    // `out` is declared first and therefore outlives the report.
    report.OpenReport(out);
    run.Convergence = RunAnalysis(dataset, factor, kConsistencyConstant, run.Results, report,
                                  [&run](const ChartSlice& s) { run.Slices.push_back(s); });
    run.Report = out.str();
    return run;
}

// Strips only the trailing blanks that pad a figure to its column, so leading blanks would still
// fail a comparison.
std::string Trim(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

TEST(AnalysisRun, WorkedExampleReportIsByteExact)
{
    const RunOutput run = Analyse(WorkedExample());
    // The path is joined by literal concatenation, so TULVE_TEST_DATA_DIR must be defined as a
    // quoted string.
    EXPECT_EQ(run.Report, test::ReadText(TULVE_TEST_DATA_DIR "/worked-2x2x2.report"));
}

TEST(AnalysisRun, WorkedExampleClassicalFigures)
{
    // The figures follow from the sums of squares 200, 8 and 2 with 1, 2 and 4 degrees of freedom:
    // mean squares 200, 4 and 0.5. The components are 0.5, (4 - 0.5) / 2 = 1.75 and (200 - 4) / 4
    // = 49, with roots 0.7071, 1.3229 and 7. They add up to 51.25, whose root is 7.1589, and 49 /
    // 51.25 is 95.61 %.
    const AnovaFigures c = Analyse(WorkedExample()).Results.Classical;
    EXPECT_EQ(c.MeanText, "16.5");
    // These three are compared untrimmed, to check the padding to 11 characters as well.
    EXPECT_EQ(c.SumOfSquaresText[G], "200        ");
    EXPECT_EQ(c.SumOfSquaresText[S], "8          ");
    EXPECT_EQ(c.SumOfSquaresText[A], "2          ");
    EXPECT_EQ(c.MeanSquare[G], 200.0f);
    EXPECT_EQ(c.MeanSquare[S], 4.0f);
    EXPECT_EQ(c.MeanSquare[A], 0.5f);
    EXPECT_EQ(Trim(c.StandardDeviationText[G]), "7");
    EXPECT_EQ(Trim(c.StandardDeviationText[S]), "1.3228756");
    EXPECT_EQ(Trim(c.StandardDeviationText[A]), "0.70710677");
    EXPECT_EQ(Trim(c.PercentageVarianceText[G]), "95.609756");
    EXPECT_EQ(Trim(c.PercentageVarianceText[S]), "3.414634");
    EXPECT_EQ(Trim(c.PercentageVarianceText[A]), "0.97560972");
    EXPECT_EQ(c.TotalStandardDeviationText, "7.1589108");
}

TEST(AnalysisRun, WorkedExampleRobustFiguresAndTwoPassesPerLevel)
{
    const RunOutput run = Analyse(WorkedExample());
    const AnovaFigures& r = run.Results.Robust;
    // Both arrays are indexed by the level constants, so their order must match them. Each of the
    // first three deviations is about 1.1334 times its classical counterpart, which is why the
    // percentages agree with the classical ones to about seven digits. The fourth entry combines
    // the two before it: 1.4993² + 0.8014² = 2.8902 = 1.7001².
    const char* sd[] = {"7.9335713", "1.4993039", "0.80141169", "1.7000508"};
    const char* pv[] = {"95.609758", "3.4146337", "0.97560968", "4.3902431"};
    for (std::size_t level : {G, S, A, M}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Trim(r.StandardDeviationText[level]), sd[level]);
        EXPECT_EQ(Trim(r.PercentageVarianceText[level]), pv[level]);
    }
    EXPECT_EQ(r.MeanText, "16.5");
    EXPECT_EQ(r.TotalStandardDeviationText, "8.1136751");
    // The relative uncertainty is 200 times the deviation over the mean: 200 x 1.4993039 / 16.5 =
    // 18.173381.
    EXPECT_EQ(Trim(r.RelativeUncertaintyText[S]), "18.173381");
    EXPECT_EQ(Trim(r.RelativeUncertaintyText[A]), "9.7140811");
    EXPECT_EQ(Trim(r.RelativeUncertaintyText[M]), "20.606677");
    EXPECT_EQ(r.RelativeUncertaintyText[G], "") << "the Geochemical level has none";
    EXPECT_EQ(run.Convergence.Passes, (std::array<long long, 3>{2, 2, 2}));
}

TEST(AnalysisRun, OutlierLosesItsWeight)
{
    const RunOutput run =
        Analyse(MakeDataset(3, 2, 2, {10, 11, 12, 13, 20, 21, 22, 23, 15, 15.5, 16, 30}));
    // The pairs differ by 1 four times, by 0.5 once and by 14 once (16 and 30). Half the sum of
    // squared differences is 100.125, which over 6 degrees gives 16.6875, with root 4.085. The
    // single wide pair makes nearly all of it, and the robust figure shows that its pull is gone.
    EXPECT_EQ(Trim(run.Results.Classical.StandardDeviationText[A]), "4.0850339");
    EXPECT_EQ(Trim(run.Results.Robust.StandardDeviationText[A]).substr(0, 6), "0.9368")
        << run.Results.Robust.StandardDeviationText[A];
    // Together with the text check this places the value between 0.93685 and 0.9369.
    EXPECT_NEAR(run.Results.Robust.StandardDeviation[A], 0.9369, 5e-5);
}

TEST(AnalysisRun, SlicesAreTheRobustPercentagesInOrder)
{
    const RunOutput run = Analyse(WorkedExample());
    ASSERT_EQ(run.Slices.size(), 3u);
    EXPECT_EQ(run.Slices[0],
              (ChartSlice{"Geochemical", run.Results.Robust.PercentageVariance[G], {0, 0, 255}}));
    EXPECT_EQ(run.Slices[1],
              (ChartSlice{"Sampling", run.Results.Robust.PercentageVariance[S], {255, 0, 0}}));
    EXPECT_EQ(run.Slices[2],
              (ChartSlice{"Analysis", run.Results.Robust.PercentageVariance[A], {255, 255, 0}}));
    // The three slices share out the whole variance. The combined level M is not among them, since
    // it would count sampling and analysis twice.
    EXPECT_NEAR(run.Slices[0].Value + run.Slices[1].Value + run.Slices[2].Value, 100.0, 1e-5);
}

TEST(AnalysisRun, RunsAreDeterministic)
{
    // The 9.9 beside 4.5 is an outlying value, so the comparison covers data on which robust and
    // classical figures can part.
    const NestedDataset data = MakeDataset(
        4, 3, 2, {5.1f, 5.3f, 4.9f, 5.0f, 5.6f, 5.2f, 6.1f, 6.0f, 6.4f, 5.9f, 6.2f, 6.3f,
                  4.4f, 4.6f, 4.5f, 9.9f, 4.2f, 4.4f, 5.5f, 5.4f, 5.8f, 5.6f, 5.5f, 5.7f});
    const RunOutput first = Analyse(data);
    const RunOutput second = Analyse(data);
    EXPECT_EQ(first.Results, second.Results);
    EXPECT_EQ(first.Report, second.Report);
}

TEST(AnalysisRun, MoreSamplesThanAnalysesRuns)
{
    const RunOutput run =
        Analyse(MakeDataset(3, 3, 2, {1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 8, 0, 2, 2, 4, 4, 7}));
    // The nine pairs differ by 1 five times, by 2 three times and by 3 once: (5 + 12 + 9) / 2 =
    // 13.
    EXPECT_EQ(run.Results.Classical.SumOfSquares[A], 13.0f);
    EXPECT_EQ(run.Slices.size(), 3u);
}

TEST(AnalysisRun, NegativeComponentIsReportedAsZero)
{
    // The sample means of each site agree more closely than the analyses allow.
    const RunOutput run = Analyse(MakeDataset(2, 2, 2, {10, 14, 14, 10, 20, 24, 24, 20}));
    const AnovaFigures& c = run.Results.Classical;
    // Each pair differs by 4, so the analysis mean square is 32 / 4 = 8, while the sample means
    // within a site are equal and give 0. The sampling component would be (0 - 8) / 2 = -4; it
    // counts as 0, so the other two must make up the full 100 %.
    EXPECT_EQ(Trim(c.StandardDeviationText[S]), "0");
    EXPECT_EQ(Trim(c.PercentageVarianceText[S]), "0");
    EXPECT_NEAR(c.PercentageVariance[G] + c.PercentageVariance[A], 100.0, 1e-6);
}

TEST(AnalysisRun, FactorZeroGivesRobustDeviationsOfZero)
{
    // Zero is the lowest factor accepted; negative ones throw, as a later test shows.
    const RunOutput run = Analyse(WorkedExample(), 0.0);
    for (std::size_t level : {G, S, A, M})
        EXPECT_EQ(Trim(run.Results.Robust.StandardDeviationText[level]), "0") << level;
}

TEST(AnalysisRun, AllValuesEqualCompletesWithNotANumberTexts)
{
    const RunOutput run = Analyse(MakeDataset(2, 2, 2, {7, 7, 7, 7, 7, 7, 7, 7}));
    // The total variance is 0, so every share is 0 / 0. The relative uncertainty divides by the
    // mean of 7 instead and stays 0.
    EXPECT_EQ(Trim(run.Results.Classical.PercentageVarianceText[G]), "NAN");
    EXPECT_EQ(Trim(run.Results.Robust.PercentageVarianceText[M]), "NAN");
    EXPECT_EQ(Trim(run.Results.Robust.RelativeUncertaintyText[S]), "0");
    EXPECT_EQ(run.Results.Robust.MeanText, "7");
    ASSERT_EQ(run.Slices.size(), 3u);
    EXPECT_TRUE(std::isnan(run.Slices[0].Value));
    EXPECT_NE(run.Report.find(" Percentage Variance    NAN        "), std::string::npos);
    // The line count shows that the report is written to its end in spite of the NAN figures.
    EXPECT_EQ(std::count(run.Report.begin(), run.Report.end(), '\n'), 27);
}

TEST(AnalysisRun, RobustMeanOfZeroGivesInfiniteUncertainties)
{
    const RunOutput run = Analyse(MakeDataset(2, 2, 2, {-1, 1, -2, 2, 1, -1, 2, -2}));
    EXPECT_EQ(run.Results.Robust.MeanText, "0");
    for (std::size_t level : {S, A, M}) {
        const std::string text = Trim(run.Results.Robust.RelativeUncertaintyText[level]);
        // Over a mean of 0 a positive deviation gives INF and a deviation of 0 gives NAN, so
        // either text is right.
        EXPECT_TRUE(text == "INF" || text == "NAN") << level << ": " << text;
    }
}

TEST(AnalysisRun, InvalidOutlierFactorIsRefusedBeforeAnythingChanges)
{
    for (double factor : {-0.5, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(factor);
        // Fresh objects for each factor, so that the comparison with a default AnalysisResults
        // can't be upset by an earlier pass.
        NestedDataset data = WorkedExample();
        AnalysisResults results;
        ResultsReport report;
        int slices = 0;
        EXPECT_THROW(RunAnalysis(data, factor, kConsistencyConstant, results, report,
                                 [&slices](const ChartSlice&) { ++slices; }),
                     std::invalid_argument);
        EXPECT_EQ(results, AnalysisResults{});
        EXPECT_EQ(slices, 0);
    }
}

TEST(AnalysisRun, UnopenedReportStillComputesAndFillsTheChart)
{
    NestedDataset data = WorkedExample();
    AnalysisResults results;
    ResultsReport report;
    std::string reason;
    // The failed open returns false with a reason and does not throw; the run below then has no
    // report to write to.
    EXPECT_FALSE(report.OpenReport("/nonexistent-folder/Results.txt", &reason));
    EXPECT_FALSE(reason.empty());
    int slices = 0;
    RunAnalysis(data, 1.5, kConsistencyConstant, results, report,
                [&slices](const ChartSlice&) { ++slices; });
    EXPECT_EQ(slices, 3);
    EXPECT_EQ(results.Robust.MeanText, "16.5");
}

} // namespace
} // namespace tulve
