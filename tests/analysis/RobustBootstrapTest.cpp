/*
 * Pins down the robust bootstrap from its random draws up to the printed statement. The draws and
 * the calibrated tail level are checked first, then the resampling run itself on example and
 * hand-made datasets, and, through ComputeUncertaintyStatement, the intervals, warnings and table
 * built on that run. Plain runs go through the helper Bootstrap, while the stretch test hands
 * RunRobustBootstrap a whole BootstrapReading. Fixed seeds make the random figures repeatable,
 * which is what allows exact comparison of results. The tests share no state and may run in any
 * order.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/BootstrapStream.h"
#include "analysis/RobustAnova.h"
#include "analysis/RobustBootstrap.h"
#include "analysis/UncertaintyRun.h"
#include "analysis/UncertaintyText.h"
#include "support/Datasets.h"
#include "support/ExampleProjects.h"
#include "support/Levels.h"

namespace tulve {
namespace {

using test::MakeDataset;

using test::A;
using test::G;
using test::M;
using test::S;

NestedDataset Example(const char* name)
{
    return test::ExampleProject(name);
}

// Holds the outlier factor, the consistency constant and the tail probability fixed, so two calls
// can differ just in data, resamples, seed, threads or progress. A probability of 0.025 in each
// tail is a nominal 95 % interval.
RobustBootstrapResult Bootstrap(const NestedDataset& data, int resamples, std::uint64_t seed,
                                int threads, const BootstrapProgress& progress = {})
{
    return RunRobustBootstrap(data, kDefaultOutlierFactor, kConsistencyConstant, 0.025,
                              {resamples, seed, threads}, progress);
}

// Published statements must stay reproducible from their seed in every later
// version: these draws may never change.
TEST(BootstrapStream, DrawsAreFixedForEverySeedAndResample)
{
    BootstrapStream first(1, 0);
    const std::uint64_t a = first.Next();
    const std::uint64_t b = first.Next();
    EXPECT_NE(a, b);
    // A stream built anew from the same pair starts again at the first draw, so a resample's draws
    // depend on its seed and number and not on what was drawn before it. The next two lines change
    // one half of the pair at a time.
    EXPECT_EQ(BootstrapStream(1, 0).Next(), a);
    EXPECT_NE(BootstrapStream(1, 1).Next(), a);
    EXPECT_NE(BootstrapStream(2, 0).Next(), a);

    std::vector<int> indexes;
    // A fresh stream, because the one above has already advanced by two draws and the list below
    // begins at the first.
    BootstrapStream stream(1, 0);
    for (int i = 0; i < 12; ++i)
        indexes.push_back(stream.Index(12));
    // Both the generator and the way a draw is mapped to an index are fixed by this list. Index 5
    // comes three times in twelve draws: sites are drawn with replacement.
    EXPECT_EQ(indexes, (std::vector<int>{11, 2, 5, 5, 8, 9, 8, 11, 4, 1, 5, 4}));
}

TEST(BootstrapStream, IndexesAreUniformAndInRange)
{
    // With a fixed seed the counts are the same in every run, so the tolerance below cannot fail
    // by chance now and then. The expected count is 70000 / 7 = 10000.
    BootstrapStream stream(20261221, 7);
    std::array<int, 7> counts{};
    for (int i = 0; i < 70000; ++i) {
        const int index = stream.Index(7);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 7);
        ++counts[static_cast<std::size_t>(index)];
    }
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 400); // four standard deviations
    // With a single site there is one possible index, whatever the draw.
    EXPECT_EQ(BootstrapStream(3, 3).Index(1), 0);
}

// Phi(-sqrt(n / (n - 1)) t(0.975; n - 1)), worked independently: far below
// 0.025 for few sites, and 0.025 in the limit.
TEST(CalibratedBootstrapAlpha, IsTheExpandedPercentileLevel)
{
    // Worked for 8 sites: t(0.975; 7) is 2.3646, times sqrt(8 / 7) gives 2.5279, and the normal
    // tail below -2.5279 is 0.0057.
    EXPECT_NEAR(CalibratedBootstrapAlpha(8, 0.025), 0.0057375205, 1e-9);
    EXPECT_NEAR(CalibratedBootstrapAlpha(12, 0.025), 0.0107566149, 1e-9);
    EXPECT_NEAR(CalibratedBootstrapAlpha(40, 0.025), 0.0202575368, 1e-9);
    // The wider tolerance is needed: at a million sites the level is still about 2e-7 away from
    // its limit.
    EXPECT_NEAR(CalibratedBootstrapAlpha(1000000, 0.025), 0.025, 1e-5);
    // For 2 sites t is 12.706 and the normal quantile about -17.97. The tail is then near 1e-72,
    // tiny but still representable, and must not be rounded to 0.
    EXPECT_GT(CalibratedBootstrapAlpha(2, 0.025), 0.0);
}

// The statement's reading widens the intervals of few sites, where resampling
// sites makes them too narrow, and leaves those of 40 sites and more as the
// expanded percentile level reads them; between, no level is read narrower
// than at more sites.
TEST(StatementBootstrapReading, StretchesFewSitesOnlyAndFallsSteadily)
{
    // The tail level carries the calibration for each number of sites, on both sides of the point
    // where stretching ends; the stretch is a separate factor, checked below.
    for (int sites : {2, 5, 8, 12, 40, 41, 1000}) {
        SCOPED_TRACE(sites);
        EXPECT_EQ(StatementBootstrapReading(sites).Alpha[G],
                  CalibratedBootstrapAlpha(sites, 0.025));
    }
    const LevelFigures none{1.0, 1.0, 1.0, 1.0};
    EXPECT_EQ(StatementBootstrapReading(40).Stretch, none);
    EXPECT_EQ(StatementBootstrapReading(1000).Stretch, none);
    // Below 8 sites the factors are held at their values for 8 instead of being extrapolated.
    EXPECT_EQ(StatementBootstrapReading(3).Stretch, StatementBootstrapReading(8).Stretch);
    EXPECT_GT(StatementBootstrapReading(8).Stretch[G], 1.0);
    EXPECT_GT(StatementBootstrapReading(8).Stretch[S], 1.0);
    const LevelFigures at8 = StatementBootstrapReading(8).Stretch;
    const LevelFigures at12 = StatementBootstrapReading(12).Stretch;
    // Starts at 9 because each step looks back at one site fewer, and 8 is where the factors stop
    // being held.
    for (int sites = 9; sites <= 40; ++sites) {
        SCOPED_TRACE(sites);
        const LevelFigures fewer = StatementBootstrapReading(sites - 1).Stretch;
        const LevelFigures here = StatementBootstrapReading(sites).Stretch;
        for (std::size_t level : {G, S, A, M}) {
            EXPECT_GE(here[level], 1.0);
            // From 8 to 12 sites a level's factor may rise or fall, so it is just held between the
            // two end values, whichever is larger. From 13 on it may not grow with another site,
            // and it reaches 1 at 40.
            if (sites <= 12) {
                EXPECT_GE(here[level], std::min(at8[level], at12[level]));
                EXPECT_LE(here[level], std::max(at8[level], at12[level]));
            } else {
                EXPECT_LE(here[level], fewer[level]);
            }
        }
    }
}

// Stretching moves each limit away from the estimate by the factor on a log
// scale, so the estimate stays inside; a limit of 0 and the one-sided upper
// limit of a component of 0 stay where they were.
TEST(RobustBootstrap, StretchedLimitsMoveAwayFromTheEstimateOnALogScale)
{
    const NestedDataset data = Example("lake-lead-12x3x2.prj");
    BootstrapReading plain;
    // The same tail level goes into both readings, so the stretch is the one thing that differs
    // between the two runs.
    plain.Alpha.fill(0.01);
    BootstrapReading stretched = plain;
    stretched.Stretch = {1.5, 1.0, 2.0, 1.2};
    // Shared settings give both runs the same resamples; without that, the limits could not be
    // compared one by one.
    const BootstrapSettings settings{300, 5, 0};
    const RobustBootstrapResult a =
        RunRobustBootstrap(data, kDefaultOutlierFactor, kConsistencyConstant, plain, settings);
    const RobustBootstrapResult b =
        RunRobustBootstrap(data, kDefaultOutlierFactor, kConsistencyConstant, stretched, settings);
    EXPECT_EQ(b.OneSided, a.OneSided);
    EXPECT_NE(b.Percentile[A], a.Percentile[A]);
    for (std::size_t level : {G, S, A, M}) {
        SCOPED_TRACE(level);
        const double estimate = a.Estimate[level];
        // For example, with an estimate of 4 and a factor of 2, a lower limit of 2 becomes 1 and
        // an upper limit of 8 becomes 16: each ratio to the estimate is squared. A factor of 1
        // leaves the limits in place.
        const double f = stretched.Stretch[level];
        for (const auto& [before, after] : {std::pair{a.Percentile[level], b.Percentile[level]},
                                            std::pair{a.Bca[level], b.Bca[level]}}) {
            ASSERT_EQ(after.Defined, before.Defined);
            // An estimate of 0 has no logarithmic scale to stretch on, and an undefined interval
            // has no limits to compare.
            if (!before.Defined || !(estimate > 0))
                continue;
            for (const auto& [was, is] :
                 {std::pair{before.Lower, after.Lower}, std::pair{before.Upper, after.Upper}}) {
                // The logarithm of a limit of 0 does not exist, so such a limit is expected back
                // exactly, without a tolerance.
                if (was > 0)
                    EXPECT_NEAR(std::log(is / estimate), f * std::log(was / estimate), 1e-12);
                else
                    EXPECT_EQ(is, was);
            }
            EXPECT_LE(after.Lower, estimate);
            EXPECT_GE(after.Upper, estimate);
        }
    }
}

// The acceptance test of the statement: the same seed gives the same figures,
// to the last bit, with one thread and with every core.
TEST(RobustBootstrap, SameSeedSameResultOnAnyNumberOfThreads)
{
    const NestedDataset data = Example("lake-lead-12x3x2.prj");
    // The single-threaded run is the reference. 400 resamples do not divide evenly by three
    // threads, so the last comparison also covers unequal shares of the work.
    const RobustBootstrapResult one = Bootstrap(data, 400, 99, 1);
    EXPECT_EQ(Bootstrap(data, 400, 99, 0), one);
    EXPECT_EQ(Bootstrap(data, 400, 99, 3), one);
    // Without this check, a run that ignored its seed would pass the comparisons above.
    EXPECT_NE(Bootstrap(data, 400, 100, 0).Percentile, one.Percentile);
}

TEST(RobustBootstrap, IntervalsSurroundTheEstimateOfAWellBehavedDesign)
{
    const RobustBootstrapResult r = Bootstrap(Example("soil-copper-40x2x2.prj"), 1000, 1, 0);
    // One group for each of the 40 sites: here the jackknife leaves out one site at a time.
    EXPECT_EQ(r.JackknifeGroups, 40);
    EXPECT_EQ(r.SitesPerGroup, 1);
    for (std::size_t level : {G, S, A, M}) {
        SCOPED_TRACE(level);
        for (const BootstrapLimits& limits : {r.Percentile[level], r.Bca[level]}) {
            // Stops the test here, since the limits of an undefined interval say nothing.
            ASSERT_TRUE(limits.Defined);
            EXPECT_LT(limits.Lower, r.Estimate[level]);
            EXPECT_GT(limits.Upper, r.Estimate[level]);
        }
        EXPECT_EQ(r.ZeroShare[level], 0.0);
    }
    EXPECT_EQ(r.BoundShare, 0.0);
}

TEST(RobustBootstrap, TwoSitesHaveNoJackknifeAndAreWarnedAbout)
{
    UncertaintyRequest request;
    request.Settings = {50, 5, 0};
    const UncertaintyStatement statement =
        ComputeUncertaintyStatement(test::WorkedExample(), kDefaultOutlierFactor,
                                    kConsistencyConstant, request)
            .value();
    ASSERT_TRUE(statement.Bootstrap);
    // Leaving out one of two sites would leave a single site, from which no spread between sites
    // can be found. A count of 0 groups marks the missing jackknife.
    EXPECT_EQ(statement.Bootstrap->JackknifeGroups, 0);
    const LevelStatement& analysis = statement.Robust.Levels[A];
    // No BCa; and two sites give only two distinct resamples of the Analysis
    // level, so the percentile limits coincide: no interval, with the reason.
    ASSERT_EQ(analysis.Intervals.size(), 2u);
    // Both methods keep their place in the list even when undefined, BCa first, so that a reader
    // of the statement finds the reason for each.
    EXPECT_EQ(analysis.Intervals[0].Method, IntervalMethod::BootstrapBca);
    EXPECT_FALSE(analysis.Intervals[0].Defined);
    EXPECT_EQ(analysis.Intervals[1].Method, IntervalMethod::BootstrapPercentile);
    EXPECT_FALSE(analysis.Intervals[1].Defined);
    EXPECT_EQ(analysis.Intervals[1].Reason,
              "every resample gives the same figure, so the interval has no width");
    // A lower bound on the count, because further warnings may follow; the order of the first two
    // is fixed.
    ASSERT_GE(statement.Warnings.size(), 2u);
    EXPECT_EQ(statement.Warnings[0],
              "Only 2 sites: bootstrap intervals from fewer than 8 sites are not reliable.");
    EXPECT_EQ(statement.Warnings[1],
              "The BCa intervals need at least 3 sites for their jackknife.");
    const std::string table = UncertaintyTable(statement);
    EXPECT_NE(table.find("seed 5; no jackknife"), std::string::npos) << table;
    EXPECT_NE(table.find(" Warning: Only 2 sites"), std::string::npos) << table;
}

// Sample means of a site nearly equal: the robust sampling component is 0 in
// the data and in many resamples, which the statement must say.
std::size_t WarningsContaining(const UncertaintyStatement& statement, const std::string& text)
{
    // Counts warnings, not occurrences, so a text found twice in one warning counts once. The cast
    // turns the signed result of count_if into the unsigned type that the callers compare with 1u.
    return static_cast<std::size_t>(
        std::count_if(statement.Warnings.begin(), statement.Warnings.end(),
                      [&](const std::string& w) { return w.find(text) != std::string::npos; }));
}

// Sampling s.d. 0.3 beside analysis s.d. 1: the robust Sampling component is
// 0 in the data and in about half the resamples.
TEST(RobustBootstrap, ZeroComponentHasTheOneSidedPercentileInterval)
{
    const NestedDataset data =
        MakeDataset(8, 2, 2, {99.9f,  100.7f, 100.9f, 102.0f, 94.9f,  94.8f,  95.7f,  95.9f,
                              104.1f, 101.6f, 102.0f, 102.1f, 104.5f, 106.8f, 105.3f, 105.5f,
                              96.4f,  96.9f,  96.6f,  96.6f,  98.4f,  100.5f, 97.3f,  98.3f,
                              95.9f,  96.2f,  95.4f,  97.1f,  103.2f, 101.0f, 102.7f, 102.1f});
    UncertaintyRequest request;
    request.Settings = {400, 1, 0};
    const UncertaintyStatement statement =
        ComputeUncertaintyStatement(data, kDefaultOutlierFactor, kConsistencyConstant, request)
            .value();
    const LevelStatement& sampling = statement.Robust.Levels[S];
    // What follows holds just for a component of 0, so the test ends here if the data no longer
    // give one.
    ASSERT_TRUE(sampling.Zero);
    ASSERT_EQ(sampling.Intervals.size(), 1u);
    const StatementInterval& interval = sampling.Intervals[0];
    EXPECT_TRUE(interval.OneSided);
    // Prints the share of zero resamples on failure: when nearly every resample gives 0, no upper
    // limit can be read and the interval is undefined, as in the next test.
    ASSERT_TRUE(interval.Defined) << statement.Bootstrap->ZeroShare[S];
    EXPECT_EQ(interval.Lower, 0.0);
    EXPECT_GT(interval.Upper, 0.0);
    EXPECT_EQ(WarningsContaining(statement, "Sampling (robust): the component is estimated as 0; "
                                            "its interval is the one-sided"),
              1u);
    EXPECT_NE(UncertaintyTable(statement).find(" bootstrap [0, upper] "), std::string::npos);
}

TEST(RobustBootstrap, ZeroComponentsAreCountedAndStartAtZero)
{
    // The two samples of a site have equal means, as 11 and 11 for the first site, while their
    // analyses differ by 2 or more. The last site departs slightly, with means of 42 and 42.25,
    // still far less than its analyses differ.
    const NestedDataset data =
        MakeDataset(8, 2, 2, {10, 12, 12, 10, 20, 22, 22, 20, 15, 18, 18, 15, 30, 33, 33, 30,
                              11, 14, 14, 11, 25, 27, 27, 25, 19, 21, 21, 19, 40, 44, 44, 40.5f});
    UncertaintyRequest request;
    request.Settings = {200, 1, 0};
    const UncertaintyStatement statement =
        ComputeUncertaintyStatement(data, kDefaultOutlierFactor, kConsistencyConstant, request)
            .value();
    const LevelStatement& sampling = statement.Robust.Levels[S];
    EXPECT_TRUE(sampling.Zero);
    EXPECT_FALSE(sampling.CoverageFactor);
    // One interval, [0, upper], from the percentile method: BCa's bias
    // correction among so many ties at 0 would put its upper limit too low.
    // Here every resample gives 0, so not even that can be read.
    ASSERT_EQ(sampling.Intervals.size(), 1u);
    const StatementInterval& interval = sampling.Intervals[0];
    EXPECT_EQ(interval.Method, IntervalMethod::BootstrapPercentile);
    EXPECT_TRUE(interval.OneSided);
    EXPECT_FALSE(interval.Defined);
    // Exactly 1, without a tolerance: not one of the 200 resamples gives a component above 0.
    EXPECT_EQ(statement.Bootstrap->ZeroShare[S], 1.0);
    EXPECT_EQ(WarningsContaining(statement, "Sampling (robust): no one-sided bootstrap "
                                            "percentile interval: nearly every resample"),
              1u);
    ASSERT_TRUE(statement.Bootstrap);
    EXPECT_GT(statement.Bootstrap->ZeroShare[S], 0.5);
    bool warned = false;
    for (const std::string& warning : statement.Warnings)
        warned = warned || warning.find("the robust Sampling component is 0") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST(RobustBootstrap, ProgressIsReportedAndCancelStops)
{
    const NestedDataset data = Example("soil-copper-40x2x2.prj");
    // Starts below 0 so that a first report of 0 steps done counts as progress.
    long long last = -1;
    long long total = 0;
    bool monotone = true;
    // Returning true lets the run go on. The callback writes plain variables without a lock, so
    // the test relies on its calls coming one at a time although two threads work.
    const RobustBootstrapResult done = Bootstrap(data, 300, 1, 2, [&](long long d, long long t) {
        monotone = monotone && d >= last;
        last = d;
        total = t;
        return true;
    });
    EXPECT_FALSE(done.Cancelled);
    EXPECT_TRUE(monotone);
    // The jackknife counts as work too: 300 resamples and 40 groups left out in turn make 340
    // steps.
    EXPECT_EQ(total, 300 + 40);
    EXPECT_EQ(last, total);

    int calls = 0;
    // Answers true twice and false on the third call. So many resamples keep the run from
    // finishing before that, and the count of 3 below shows that no call follows the refusal.
    const RobustBootstrapResult cancelled =
        Bootstrap(data, 100000, 1, 2, [&](long long, long long) { return ++calls < 3; });
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_EQ(calls, 3);

    UncertaintyRequest request;
    request.Settings = {100000, 1, 2};
    // A cancelled run gives no statement at all, rather than one built from part of the resamples.
    EXPECT_FALSE(ComputeUncertaintyStatement(data, kDefaultOutlierFactor, kConsistencyConstant,
                                             request, [](long long, long long) { return false; }));
}

// Beyond the group limit the jackknife leaves out groups of neighbouring
// sites; their sizes differ by one at most.
TEST(RobustBootstrap, ManySitesUseAGroupedJackknife)
{
    NestedDataset data;
    // One site more than there can be groups: one group must take two sites, and SitesPerGroup
    // reports that larger size.
    data.Resize(kMaxJackknifeGroups + 1, 2, 2);
    // Site values step by 37 and wrap at 101, so they scatter between 100 and 200 without a trend:
    // site 3 gets 111 % 101 = 10, hence 110. Samples then differ by 3 and analyses by 1.
    for (int i = 0; i < data.SiteCount(); ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                data.SetValue(i, j, k, static_cast<float>(100 + (i * 37 % 101) + j * 3 + k));
    const RobustBootstrapResult r = Bootstrap(data, 20, 1, 0);
    EXPECT_EQ(r.JackknifeGroups, kMaxJackknifeGroups);
    EXPECT_EQ(r.SitesPerGroup, 2);
    EXPECT_TRUE(r.Bca[A].Defined);
}

TEST(RobustBootstrap, RefusesWhatCannotBeResampled)
{
    // One site is refused with an exception, unlike two sites, which still give a statement with
    // warnings. The calls below do the same for zero resamples and a negative outlier factor.
    NestedDataset small;
    small.Resize(1, 2, 2);
    EXPECT_THROW(Bootstrap(small, 10, 1, 1), std::invalid_argument);
    EXPECT_THROW(Bootstrap(test::WorkedExample(), 0, 1, 1), std::invalid_argument);
    EXPECT_THROW(RunRobustBootstrap(test::WorkedExample(), -1, kConsistencyConstant, 0.025, {}),
                 std::invalid_argument);
}

} // namespace
} // namespace tulve
