// The "Uncertainty Statement" window, opened from the Tools menu of a main
// window and driven through its controls with scripted prompts.

#include <sys/stat.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "MainFormFixture.h"
#include "app/TUncertaintyForm.h"
#include "app/UncertaintyChartView.h"
#include "session/UncertaintySession.h"
#include "session/UncertaintyTableModel.h"

using tulve::PromptKind;
using State = tulve::UncertaintySession::BootstrapState;

namespace {

// The lake-lead example's rows, as its project file holds them.
QList<QStringList> LakeLeadRows()
{
    QFile file(QStringLiteral(TULVE_TEST_DATA_DIR "/../../examples/lake-lead-12x3x2.prj"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            rows << QString::fromUtf8(lines[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return rows;
}

// The row of the table whose Block and Level cells are these (the first row
// of the level), or -1.
int RowOf(const tulve::UncertaintyTableModel& cells, const QString& block, const QString& level)
{
    QString currentBlock;
    for (int row = 0; row < cells.rowCount(); ++row) {
        if (!cells.Cell(0, row).isEmpty())
            currentBlock = cells.Cell(0, row);
        if (currentBlock == block && cells.Cell(1, row) == level)
            return row;
    }
    return -1;
}

QStringList RowCells(const tulve::UncertaintyTableModel& cells, int row)
{
    QStringList texts;
    for (int column = 0; column < cells.columnCount(); ++column)
        texts << cells.Cell(column, row);
    return texts;
}

} // namespace

class TestUncertaintyForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void WithoutARunARunComesFirst();
    void ShowsTheLastRunAndItsBootstrap();
    void CopyAndSaveAsCsvGiveTheShownStatement();
    void LogSwitchShowsTheUncertaintyFactor();
    void CancelKeepsTheClassicalFiguresAndTheWindowUsable();
    void LogScaleRefusesAValueNotAboveZero();

private:
    // A started main window with the lake-lead example run, and its statement
    // window open.
    TUncertaintyForm& RunLakeLeadAndOpen();

    MainFormFixture m_fixture;
};

void TestUncertaintyForm::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(LakeLeadRows().size() == 12, "examples/lake-lead-12x3x2.prj is missing");
}

void TestUncertaintyForm::cleanup()
{
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

TUncertaintyForm& TestUncertaintyForm::RunLakeLeadAndOpen()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.RowEdit->setValue(12);
    form.SampleEdit->setValue(3);
    m_fixture.Type(LakeLeadRows());
    form.RunButton->trigger();
    form.ToolsUncertaintyStatement->trigger();
    return *form.UncertaintyForm;
}

void TestUncertaintyForm::WithoutARunARunComesFirst()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    QVERIFY(form.ToolsMenu->actions().contains(form.ToolsUncertaintyStatement));
    QCOMPARE(form.ToolsUncertaintyStatement->text(), QStringLiteral("&Uncertainty Statement..."));
    form.ToolsUncertaintyStatement->trigger();
    QVERIFY(form.UncertaintyForm);
    TUncertaintyForm& window = *form.UncertaintyForm;
    QVERIFY(window.isVisible());
    QVERIFY(!window.isModal());
    QVERIFY(window.MessageLabel->text().startsWith(QStringLiteral("A Run comes first")));
    QCOMPARE(window.StatementCells->rowCount(), 0);
    QVERIFY(window.ChartView->Bars().empty());
    for (QWidget* control : std::initializer_list<QWidget*>{
             window.CopyButton, window.SaveButton, window.BootstrapButton, window.CancelButton,
             window.LogScaleCheckBox})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
}

void TestUncertaintyForm::ShowsTheLastRunAndItsBootstrap()
{
    TUncertaintyForm& window = RunLakeLeadAndOpen();
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;

    // The classical figures are there at once, the bootstrap runs behind them.
    const int measurement =
        RowOf(cells, QStringLiteral("Classical"), QStringLiteral("Measurement"));
    QVERIFY(measurement >= 0);
    QCOMPARE(RowCells(cells, measurement),
             QStringList({"Classical", "Measurement", "2.8682494", "Graybill-Wang MLS sum",
                          "2.309334", "3.8925221", "13.928893", "11.214668", "18.903002",
                          "29.582688", "2.0434812", "14.231715"}));
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    QCOMPARE(window.ProgressBar->value(), window.ProgressBar->maximum());
    QVERIFY(!window.CancelButton->isEnabled());
    QVERIFY(window.BootstrapButton->isEnabled());

    const int robust = RowOf(cells, QStringLiteral("Robust"), QStringLiteral("Sampling"));
    QVERIFY(robust >= 0);
    QCOMPARE(cells.Cell(3, robust), QStringLiteral("bootstrap BCa"));
    QCOMPARE(cells.Cell(3, robust + 1), QStringLiteral("bootstrap percentile"));
    QVERIFY(cells.Cell(4, robust) != QStringLiteral("-"));

    // Sampling, Analysis and Measurement, each classical and robust with k = 2
    // and t-based; every bar of this design has its whiskers around its value.
    const auto& bars = window.ChartView->Bars();
    QCOMPARE(bars.size(), std::size_t{12});
    for (const tulve::UncertaintyBar& bar : bars) {
        QVERIFY(bar.Defined && bar.HasWhiskers);
        QVERIFY(bar.Low < bar.Value && bar.Value < bar.High);
    }
    QVERIFY(!bars[0].Robust && !bars[0].TBased && bars[1].TBased && bars[2].Robust);
    QVERIFY(bars[1].Value > bars[0].Value); // k above 2 with these few sites

    // A new Run replaces the statement in the open window.
    TMainForm& form = m_fixture.Form();
    form.PageControl1->setCurrentIndex(0);
    m_fixture.Type({{"LK01", "127.65"}});
    form.RunButton->trigger();
    QVERIFY(RowCells(cells, measurement)[2] != QStringLiteral("2.8682494"));
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
}

void TestUncertaintyForm::CopyAndSaveAsCsvGiveTheShownStatement()
{
    TUncertaintyForm& window = RunLakeLeadAndOpen();
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);

    QTest::mouseClick(window.CopyButton, Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, window.Session().TableText());
    QVERIFY(copied.contains(QStringLiteral("2000 resamples of whole sites, seed 1;")));

    const QString path = m_fixture.Path(QStringLiteral("Results/statement.csv"));
    m_fixture.Prompts().AnswerSaveFile(path);
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    const tulve::AskedPrompt& asked = m_fixture.Prompts().Last();
    QCOMPARE(asked.Kind, PromptKind::SaveFile);
    QCOMPARE(asked.File.DefaultSuffix, QStringLiteral("csv"));
    QCOMPARE(asked.File.Directory, m_fixture.Form().WorkingDir() + QStringLiteral("/Results"));
    QCOMPARE(QString::fromUtf8(MainFormFixture::ReadFile(path)), window.Session().CsvText());
    QVERIFY(window.Session().CsvText().startsWith(QStringLiteral("block,level,scale,")));

    // A file that cannot be written is reported, and nothing else changes.
    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path(QStringLiteral("no-folder/statement.csv")));
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY(
        m_fixture.Prompts().Last().Text.startsWith(QStringLiteral("Cannot write the statement")));

    // Saved as every other file: a named pipe in the file's place is refused,
    // not replaced, and a link stays a link to the file it names.
    const QString pipe = m_fixture.Path(QStringLiteral("Results/pipe.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    m_fixture.Prompts().AnswerSaveFile(pipe);
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY2(m_fixture.Prompts().Last().Text.contains(QStringLiteral("named pipe")),
             qPrintable(m_fixture.Prompts().Last().Text));
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    // A write-protected file is left as it was, whoever runs the window.
    const QString kept = m_fixture.Path(QStringLiteral("Results/kept.csv"));
    {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\n") == 4);
    }
    QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup));
    m_fixture.Prompts().AnswerSaveFile(kept);
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY2(m_fixture.Prompts().Last().Text.contains(kept + QStringLiteral(" is write-protected")),
             qPrintable(m_fixture.Prompts().Last().Text));
    QCOMPARE(MainFormFixture::ReadFile(kept), QByteArray("old\n"));
    const QString link = m_fixture.Path(QStringLiteral("Results/link.csv"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(QFile::remove(path));
    m_fixture.Prompts().AnswerSaveFile(link);
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QString::fromUtf8(MainFormFixture::ReadFile(path)), window.Session().CsvText());

    // Cancelling the dialog writes nothing.
    m_fixture.Prompts().AnswerSaveFile(std::nullopt);
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
}

void TestUncertaintyForm::LogSwitchShowsTheUncertaintyFactor()
{
    TUncertaintyForm& window = RunLakeLeadAndOpen();
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;
    QCOMPARE(cells.headerData(6, Qt::Horizontal).toString(), QStringLiteral("U' (k=2) %"));

    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    QVERIFY(window.LogScaleCheckBox->isChecked());
    QCOMPARE(cells.headerData(6, Qt::Horizontal).toString(), QStringLiteral("F_U"));
    QCOMPARE(cells.headerData(13, Qt::Horizontal).toString(), QStringLiteral("GM x F_U"));
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    QVERIFY(window.Session().TableText().contains(QStringLiteral("LOG-SCALE")));
    for (const tulve::UncertaintyBar& bar : window.ChartView->Bars())
        QVERIFY(bar.Value > 1); // F_U starts at 1

    // Back on the values, the finished statement is shown again at once.
    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    QCOMPARE(window.Session().State(), State::Done);
    QCOMPARE(cells.headerData(6, Qt::Horizontal).toString(), QStringLiteral("U' (k=2) %"));
}

void TestUncertaintyForm::CancelKeepsTheClassicalFiguresAndTheWindowUsable()
{
    // The window is open before the Run, so the Run starts a bootstrap long
    // enough to be cancelled.
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.ToolsUncertaintyStatement->trigger();
    TUncertaintyForm& window = *form.UncertaintyForm;
    window.ResamplesEdit->setValue(10'000'000);
    form.RowEdit->setValue(12);
    form.SampleEdit->setValue(3);
    m_fixture.Type(LakeLeadRows());
    form.RunButton->trigger();
    QCOMPARE(window.Session().State(), State::Running);
    QVERIFY(window.CancelButton->isEnabled());
    QVERIFY(!window.BootstrapButton->isEnabled());
    // Progress arrives through the event loop while the bootstrap works.
    QTRY_VERIFY_WITH_TIMEOUT(window.ProgressBar->maximum() == 1000, 10000);

    QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    QCOMPARE(window.Session().State(), State::Cancelled);
    QCOMPARE(window.MessageLabel->text(),
             QStringLiteral("Bootstrap cancelled: the robust block has no confidence intervals."));
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;
    const int classical = RowOf(cells, QStringLiteral("Classical"), QStringLiteral("Sampling"));
    QCOMPARE(cells.Cell(2, classical), QStringLiteral("2.5550313"));
    const int robust = RowOf(cells, QStringLiteral("Robust"), QStringLiteral("Sampling"));
    QCOMPARE(cells.Cell(3, robust), QStringLiteral("-"));
    QVERIFY(window.CopyButton->isEnabled());
    QVERIFY(window.BootstrapButton->isEnabled());

    window.ResamplesEdit->setValue(200);
    QTest::mouseClick(window.BootstrapButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    QVERIFY(window.Session().TableText().contains(QStringLiteral("200 resamples")));

    // A second bootstrap cancelled leaves the first one's intervals.
    window.ResamplesEdit->setValue(10'000'000);
    QTest::mouseClick(window.BootstrapButton, Qt::LeftButton);
    QCOMPARE(window.Session().State(), State::Running);
    QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    QCOMPARE(window.Session().State(), State::Cancelled);
    QVERIFY2(window.MessageLabel->text().contains(QStringLiteral("last finished bootstrap")),
             qPrintable(window.MessageLabel->text()));
    QVERIFY(window.Session().TableText().contains(QStringLiteral("200 resamples")));
}

void TestUncertaintyForm::LogScaleRefusesAValueNotAboveZero()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type({{"S1", "10", "11", "12", "13"}, {"S2", "20", "0", "22", "23"}});
    form.RunButton->trigger();
    form.ToolsUncertaintyStatement->trigger();
    TUncertaintyForm& window = *form.UncertaintyForm;
    QVERIFY(window.StatementCells->rowCount() > 0);

    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    QCOMPARE(window.MessageLabel->text(),
             QStringLiteral("The log-scale statement needs values above 0, but site 2 (\"S2\"), "
                            "sample 1, analysis 2 holds 0."));
    QCOMPARE(window.StatementCells->rowCount(), 0);
    QVERIFY(!window.SaveButton->isEnabled());
    QVERIFY(window.LogScaleCheckBox->isEnabled());

    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    QVERIFY(window.StatementCells->rowCount() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
}

QTEST_MAIN(TestUncertaintyForm)
#include "tst_UncertaintyForm.moc"
