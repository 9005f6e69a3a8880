// The statement window's logic without the window: unit and target dress the
// statement without a new bootstrap, and the saves refuse what they cannot
// write.

#include <sys/stat.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "analysis/RobustAnova.h"
#include "session/RunRecord.h"
#include "session/UncertaintySession.h"
#include "support/ExampleProjects.h"

using tulve::UncertaintySession;
using State = UncertaintySession::BootstrapState;

// Drives a session through its states without a window. A run set on the session yields a
// statement and a bootstrap that finishes through the event loop, so the tests wait for
// State::Done before they use its outcome. The first test changes unit and target during and after
// a bootstrap; the second tries each save with targets that must fail and then with ones that must
// work.
class TestUncertaintySession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void UnitAndTargetDressTheStatementWithoutANewBootstrap();
    void SavesRefuseWhatTheyCannotWrite();

private:
    // Reads the project file anew at each call, and the read throws when it fails.
    static tulve::RunRecord LakeLead()
    {
        return {tulve::test::ExampleProject("lake-lead-12x3x2.prj"), 1.5,
                tulve::kConsistencyConstant, 1};
    }
};

void TestUncertaintySession::UnitAndTargetDressTheStatementWithoutANewBootstrap()
{
    UncertaintySession session;
    // The large count keeps the bootstrap running through the checks that follow; the later
    // restart uses 100 so that it ends soon.
    session.SetResamples(100'000);
    const tulve::RunRecord run = LakeLead();
    session.SetRun(&run);
    QCOMPARE(session.State(), State::Running);
    QVERIFY(session.Statement()->Unit.empty());

    // While the bootstrap runs: it goes on, and the shown statement has them.
    session.SetUnitAndTarget(QStringLiteral("mg/kg"), 20.0);
    QCOMPARE(session.State(), State::Running);
    QCOMPARE(session.Statement()->Unit, std::string("mg/kg"));
    QCOMPARE(session.Statement()->Classical.Fitness.Target, std::optional<double>(20.0));
    QVERIFY(session.Statement()->Classical.Fitness.TargetMet.has_value());

    // The statement the bootstrap brings has them as well.
    session.CancelBootstrap();
    session.SetResamples(100);
    session.StartBootstrap();
    // The macro keeps processing events while it waits, up to 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(session.State(), State::Done, 60000);
    QVERIFY(session.Statement()->Bootstrap);
    QCOMPARE(session.Statement()->Robust.Fitness.Target, std::optional<double>(20.0));
    // The commas on both sides show that the unit fills a CSV field of its own.
    QVERIFY(session.CsvText().contains(QStringLiteral(",mg/kg,")));

    // Taking them away again.
    QSignalSpy changed(&session, &UncertaintySession::StatementChanged);
    session.SetUnitAndTarget(QString(), std::nullopt);
    // Unit and target change in one call and must announce themselves with one signal.
    QCOMPARE(changed.count(), 1);
    QVERIFY(session.Statement()->Unit.empty());
    QVERIFY(!session.Statement()->Robust.Fitness.Target);
    // Still Done, so dropping the unit and target started no new bootstrap.
    QCOMPARE(session.State(), State::Done);
}

void TestUncertaintySession::SavesRefuseWhatTheyCannotWrite()
{
    QTemporaryDir dir;
    UncertaintySession session;
    // Nothing to save without a statement, and nothing is written.
    session.SaveCsv(dir.filePath(QStringLiteral("none.csv")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.csv"))));

    // With no resamples the session still has to reach Done.
    session.SetResamples(0);
    const tulve::RunRecord run = LakeLead();
    session.SetRun(&run);
    QTRY_COMPARE_WITH_TIMEOUT(session.State(), State::Done, 60000);

    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Opening a pipe for writing normally blocks until a reader comes, so a save that did not
    // refuse it could hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case
    {
        const char* Name;
        QString Path;
        const char* Says;
    };
    const Case cases[] = {
        {"named pipe", pipe, "named pipe"},
        {"no such folder", dir.filePath(QStringLiteral("no/statement.csv")), "Cannot write"},
        {"chart of another format", dir.filePath(QStringLiteral("chart.gif")), ".png or .svg"},
    };
    for (const Case& c : cases) {
        // Starts empty for each case, so a save that throws nothing fails the check below.
        QString message;
        try {
            // The case's name picks the call: names starting with "chart" go to SaveChart, the
            // others to SaveCsv.
            if (QString::fromLatin1(c.Name).startsWith(QStringLiteral("chart")))
                session.SaveChart(c.Path, QSize(640, 260));
            else
                session.SaveCsv(c.Path);
        } catch (const std::runtime_error& error) {
            message = QString::fromUtf8(error.what());
        }
        // The inner parentheses build a QString first, since two plain C strings cannot be added.
        QVERIFY2(message.contains(QLatin1String(c.Says)), qPrintable(c.Name + (": " + message)));
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("chart.gif"))));

    // What can be written is written whole.
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    session.SaveChart(svg, QSize(640, 260));
    QFile drawing(svg);
    QVERIFY(drawing.open(QIODevice::ReadOnly));
    // The closing tag comes last in an SVG, so finding it shows that the drawing was written to
    // its end.
    QVERIFY(drawing.readAll().contains("</svg>"));
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    session.SavePdf(pdf);
    QFile document(pdf);
    QVERIFY(document.open(QIODevice::ReadOnly));
    QVERIFY(document.readAll().startsWith("%PDF-"));
}

// Painting charts and PDF text needs a GUI application.
QTEST_MAIN(TestUncertaintySession)
#include "tst_UncertaintySession.moc"
