/*
 * Checks which bars UncertaintyBars marks as drawable when single figures of a statement are
 * withheld or not finite. Each data row starts from the same plain statement, spoils one figure of
 * the classical sampling level and builds the bars from it. The t-based bar of that level is
 * compared with the row's two flags, and the bars of the other levels and of the robust block must
 * come out untouched. The number of bars is the same in all rows, so a withheld figure leaves a
 * marked place and not a gap.
 */
#include <cmath>
#include <limits>

#include <QtTest>

#include "chart/UncertaintyBars.h"

using namespace tulve;

// The bars of the chart, built from a statement by hand so that each case
// shows exactly the figure it is about.
class UncertaintyBarsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withheldAndNotFiniteFiguresAreNotDrawn_data();
    void withheldAndNotFiniteFiguresAreNotDrawn();
};

namespace {

// A statement in which all figures are present and agree with each other: with mean 10 and
// standard deviation 1, U is 2 * 1 / 10 = 20 % and the t-based one 2.18 * 1 / 10 = 21.8 %.
UncertaintyStatement Plain()
{
    UncertaintyStatement statement;
    for (BlockStatement* block : {&statement.Classical, &statement.Robust}) {
        block->Mean = 10.0;
        for (LevelStatement& l : block->Levels) {
            l.StandardDeviation = 1.0;
            l.Uncertainty = 20.0;
            l.DegreesOfFreedom = 12.0;
            l.CoverageFactor = 2.18;
            l.UncertaintyT = 21.8;
            StatementInterval interval;
            interval.Defined = true;
            interval.Lower = 0.5;
            interval.Upper = 2.0;
            l.Intervals.push_back(interval);
        }
    }
    return statement;
}

const UncertaintyBar& ClassicalSamplingT(const std::vector<UncertaintyBar>& bars)
{
    // Sampling comes first, classical before robust, k = 2 before t-based.
    return bars.at(1);
}

} // namespace

// The column "change" selects the branch that spoils the statement; 0 leaves it as Plain() made
// it.
void UncertaintyBarsTest::withheldAndNotFiniteFiguresAreNotDrawn_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("defined");
    QTest::addColumn<bool>("whiskers");
    QTest::newRow("all figures") << 0 << true << true;
    QTest::newRow("k withheld") << 1 << false << false;
    QTest::newRow("U'_t not finite") << 2 << false << false;
    QTest::newRow("upper limit overflows through k") << 3 << true << false;
}

void UncertaintyBarsTest::withheldAndNotFiniteFiguresAreNotDrawn()
{
    QFETCH(int, change);
    QFETCH(bool, defined);
    QFETCH(bool, whiskers);
    UncertaintyStatement statement = Plain();
    LevelStatement& sampling = statement.Classical.Levels[LevelIndex(VarianceLevel::Sampling)];
    if (change == 1) {
        // A figure is withheld by having no value, so both optionals are emptied together.
        sampling.DegreesOfFreedom = 0.0003;
        sampling.CoverageFactor.reset();
        sampling.UncertaintyT.reset();
    } else if (change == 2) {
        sampling.UncertaintyT = std::numeric_limits<double>::infinity();
    } else if (change == 3) {
        // The limit itself is finite. Scaling it with the coverage factor passes the range of
        // double, so the whiskers go while the bar, whose own figure is fine, stays.
        sampling.Intervals[0].Upper = std::numeric_limits<double>::max();
    }
    const std::vector<UncertaintyBar> bars = UncertaintyBars(statement);
    // Three levels, two blocks and two coverage factors give 3 * 2 * 2 = 12 bars.
    QCOMPARE(bars.size(), std::size_t(12));
    const UncertaintyBar& bar = ClassicalSamplingT(bars);
    QCOMPARE(bar.Level, VarianceLevel::Sampling);
    QVERIFY(bar.TBased && !bar.Robust);
    QCOMPARE(bar.Defined, defined);
    QCOMPARE(bar.HasWhiskers, whiskers);
    // The bars of the other levels and block keep their figures.
    for (const UncertaintyBar& other : bars)
        if (other.Level != VarianceLevel::Sampling || other.Robust)
            QVERIFY(other.Defined && other.HasWhiskers && std::isfinite(other.High));
}

QTEST_GUILESS_MAIN(UncertaintyBarsTest)
#include "UncertaintyBarsTest.moc"
