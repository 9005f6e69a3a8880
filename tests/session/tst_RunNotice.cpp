// The one notice of a Run: the iteration bound and the precision warning.

#include <QTest>

#include "analysis/AnalysisResults.h"
#include "analysis/PrecisionCheck.h"
#include "analysis/PrecisionWarning.h"
#include "analysis/RobustAnova.h"
#include "session/RunNotice.h"

using tulve::StageEnd;

// Checks that RunNotice joins two independent messages, the iteration bound and the precision
// warning, with a blank line between them and returns an empty text when neither applies. Each
// table row picks how a stage ended and whether digits were lost, and the test builds the expected
// text from the same choices.
class TestRunNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void JoinsTheBoundAndThePrecisionWarning_data();
    void JoinsTheBoundAndThePrecisionWarning();
};

void TestRunNotice::JoinsTheBoundAndThePrecisionWarning_data()
{
    // The enum travels as an int, a type Qt Test can store without a metatype declaration, and is
    // cast back in the test.
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("lostDigits");
    QTest::addColumn<bool>("bound");

    QTest::addRow("nothing to say") << int(StageEnd::Converged) << false << false;
    QTest::addRow("a cycle is no bound") << int(StageEnd::Cycle) << false << false;
    QTest::addRow("bound only") << int(StageEnd::PassLimit) << false << true;
    QTest::addRow("lost digits only") << int(StageEnd::Converged) << true << false;
    QTest::addRow("both, joined") << int(StageEnd::PassLimit) << true << true;
}

void TestRunNotice::JoinsTheBoundAndThePrecisionWarning()
{
    QFETCH(int, end);
    QFETCH(bool, lostDigits);
    QFETCH(bool, bound);

    tulve::RobustConvergence convergence;
    convergence.End[1] = static_cast<StageEnd>(end);
    tulve::AnalysisResults results;
    results.Classical.Mean = 0.5126251f;
    results.Classical.TotalStandardDeviation = 2.2785855e-5f;
    tulve::PrecisionCheck precision;
    precision.Classical.Mean.Digits = 7;
    // Without this the mean's 7 digits alone must bring no warning.
    if (lostDigits)
        precision.Robust.StandardDeviation[2].Digits = 3;

    const QString boundText = QStringLiteral(
        "The robust iteration was stopped at its limit before it settled; the robust results "
        "are those of its last pass.");
    const QString warning = QString::fromStdString(tulve::PrecisionWarning(results, precision));
    QStringList expected;
    if (bound)
        expected << boundText;
    if (lostDigits) {
        // The expected warning comes from PrecisionWarning itself, so an empty one would match
        // unnoticed; this line makes sure it has content.
        QVERIFY(warning.contains(QStringLiteral("robust Analysis standard deviation 3")));
        expected << warning;
    }
    // Joining no parts gives an empty string and joining one adds no separator.
    QCOMPARE(tulve::RunNotice(convergence, results, precision),
             expected.join(QStringLiteral("\n\n")));
}

QTEST_GUILESS_MAIN(TestRunNotice)
#include "tst_RunNotice.moc"
