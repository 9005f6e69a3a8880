// The "Uncertainty Statement" window, opened from the Tools menu of a main
// window and driven through its controls with scripted prompts.

#include <sys/stat.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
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
    // The example's path is joined to the data directory at compile time, so the test can run from
    // any working directory.
    QFile file(QStringLiteral(TULVE_TEST_DATA_DIR "/../../examples/lake-lead-12x3x2.prj"));
    // A file that does not open gives an empty list instead of an error; initTestCase() turns that
    // into a failure before a test can type nothing into the table and go on.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first three lines are not rows, so reading starts at index 3. Blank lines are dropped as
    // well, such as the empty piece that split() leaves after a final newline, and runs of spaces
    // between the fields count as one separator.
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            rows << QString::fromUtf8(lines[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return rows;
}

// The row of the table whose Block and Level cells are these (the first row
// of the level), or -1.
int RowOf(const tulve::UncertaintyTableModel& cells, const QString& block, const QString& level)
{
    // A row with an empty Block cell belongs to the last block named above it, so the name is
    // carried down; without that, a level could be found only on rows that repeat their block.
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
    // These are the texts as the table shows them, rounded; FullCell() has to be asked for the
    // digits behind them.
    QStringList texts;
    for (int column = 0; column < cells.columnCount(); ++column)
        texts << cells.Cell(column, row);
    return texts;
}

// Whether the window at its size shows every column and row of the table and
// the whole panel, without scrolling; says what is cut off otherwise.
bool WholeStatementInView(TUncertaintyForm& window)
{
    // Layout changes wait as posted events. They are delivered here so that the sizes measured
    // below belong to the texts now in the window and not to the ones before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTableView& table = *window.StatementTable;
    const QLabel& facts = *window.FactsLabel;
    // The height that wrapped text needs depends on the width it gets, so it is asked for at the
    // label's present width and not taken from a size hint.
    const int factsNeeded = facts.heightForWidth(facts.width());
    // A scroll bar whose maximum is 0 has nowhere to scroll. The header's length is checked too,
    // so columns wider than the viewport are caught even where the scroll bar does not tell.
    if (table.horizontalScrollBar()->maximum() != 0 || table.verticalScrollBar()->maximum() != 0 ||
        table.horizontalHeader()->length() > table.viewport()->width()) {
        qWarning() << "the table scrolls in" << window.size();
        return false;
    }
    // Two ways to lose text: a label lower than its wrapped text needs, and a panel that reaches
    // beyond the window's own rectangle. The geometry is in the coordinates of the panel's parent,
    // so the second check assumes that the parent is the window.
    if (facts.height() < factsNeeded || !window.rect().contains(window.FactsPanel->geometry())) {
        qWarning() << "the panel is cut off:" << facts.height() << "<" << factsNeeded;
        return false;
    }
    return true;
}

// The text of a PDF file as pdftotext (poppler-utils) extracts it.
QString PdfText(const QString& path)
{
    // The "-" makes pdftotext write to standard output. A tool that cannot start, takes over a
    // minute or ends with an error gives a marker text, which holds none of the expected phrases
    // and so shows up in the failing test's message.
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(extract.readAllStandardOutput());
}

} // namespace

// Each test creates a main window in the shared fixture, drives the statement window by clicks and
// keys, and leaves the tearing down to cleanup(). Answers to prompts are queued before the click
// that asks for them, because the click returns only when the prompt is done. Results of the
// bootstrap arrive later, so a test waits for the Done state before it looks at robust intervals.
class TestUncertaintyForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test, and cleanup() after each one, also after a
    // test that a failed check has ended early.
    void initTestCase();
    void cleanup();

    void WithoutARunARunComesFirst();
    void ShowsTheLastRunAndItsBootstrap();
    void CopyAndSaveAsCsvGiveTheShownStatement();
    void LogSwitchShowsTheUncertaintyFactor();
    void CancelKeepsTheClassicalFiguresAndTheWindowUsable();
    void LogScaleRefusesAValueNotAboveZero();
    void WorkedExampleShowsItsWarningsAndNoIntervalThatIsNone();
    void DefaultSizeShowsEveryColumnAndTheWholePanel();
    void SeedTakesSixtyFourBitsAndResamplesMayBeZero();
    void PrintsAndSavesTheStatementAndItsChart();
    void WithheldCoverageFactorIsANoteAndNoBar();
    void UnitIsRememberedPerProjectFileAndNeverWrittenIntoIt();

private:
    // A started main window with the lake-lead example run, and its statement
    // window open.
    TUncertaintyForm& RunLakeLeadAndOpen();

    // One fixture serves all tests, so the window of one test has to be destroyed before the next
    // Create(). References to forms and cells taken from it end with that window.
    MainFormFixture m_fixture;
    // Lives as long as the test object, so what is stored here outlasts the main windows; the test
    // of the remembered unit depends on that.
    QTemporaryDir m_settingsDir;
};

void TestUncertaintyForm::initTestCase()
{
    // Figures are compared as text, such as "2.868", so the locale is fixed here and the decimal
    // sign does not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The remembered units go to settings of the test's own, not the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    // A failure here keeps all the tests from running, which is clearer than a dozen failures over
    // an empty table.
    QVERIFY2(LakeLeadRows().size() == 12, "examples/lake-lead-12x3x2.prj is missing");
}

void TestUncertaintyForm::cleanup()
{
    // Tearing down also reports what went wrong in the fixture during the test, and any such
    // problem fails the test even if its own checks passed. The list is joined so that one message
    // names them all.
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

TUncertaintyForm& TestUncertaintyForm::RunLakeLeadAndOpen()
{
    // The design is sized before the rows are typed: 12 sites with 3 samples each, the analyses
    // left as the form starts with them. Run is triggered before the menu action, so the window
    // opens on a finished result. The reference returned is good until the fixture is destroyed.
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
    // The action is looked up in the menu itself; triggering it directly, as below, would work
    // even if no menu showed it.
    QVERIFY(form.ToolsMenu->actions().contains(form.ToolsUncertaintyStatement));
    QCOMPARE(form.ToolsUncertaintyStatement->text(), QStringLiteral("&Uncertainty Statement..."));
    form.ToolsUncertaintyStatement->trigger();
    QVERIFY(form.UncertaintyForm);
    TUncertaintyForm& window = *form.UncertaintyForm;
    QVERIFY(window.isVisible());
    QVERIFY(!window.isModal());
    // Without a result the window still opens, modeless, so the user can leave it open, enter data
    // and press Run. It then has a message in place of a table.
    QVERIFY(window.MessageLabel->text().startsWith(QStringLiteral("A Run comes first")));
    QCOMPARE(window.StatementCells->rowCount(), 0);
    QVERIFY(window.ChartView->Bars().empty());
    // The element type is spelled out because the controls are of different classes, from which a
    // braced list cannot deduce a common one. The object name tells which control was wrongly
    // enabled.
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
    // RowOf() gives -1 for a row it does not find, so this comes before the row is used. The
    // expected figures hang together: with the mean of 41.18417, 200 × 2.8682494 / 41.18417 =
    // 13.93, the same for the lower limit 2.309 gives 11.21, and the factor 2.043 in place of 2
    // makes 13.93 into 14.23.
    QVERIFY(measurement >= 0);
    // Shown to 4 digits, kept to the statement's 8 behind them.
    QCOMPARE(RowCells(cells, measurement),
             QStringList({"Classical", "Measurement", "2.868", "Graybill-Wang MLS sum", "2.309",
                          "3.893", "13.93", "11.21", "18.9", "29.58", "2.043", "14.23", ""}));
    // The rounding drops trailing zeros, so 18.903002 is shown as 18.9 while the full value stays
    // available here and in the tooltip.
    QCOMPARE(cells.FullCell(2, measurement), QStringLiteral("2.8682494"));
    QCOMPARE(cells.FullCell(8, measurement), QStringLiteral("18.903002"));
    QCOMPARE(cells.data(cells.index(measurement, 2), Qt::ToolTipRole).toString(),
             QStringLiteral("2.8682494"));
    // The wait keeps the event loop running, which is how the background result reaches the
    // window; a plain sleep would never see Done.
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    QCOMPARE(window.ProgressBar->value(), window.ProgressBar->maximum());
    QVERIFY(!window.CancelButton->isEnabled());
    QVERIFY(window.BootstrapButton->isEnabled());

    // A robust level takes two rows, the BCa interval first and the percentile interval right
    // below it. RowOf() gives the first of them, so robust + 1 is the percentile row.
    const int robust = RowOf(cells, QStringLiteral("Robust"), QStringLiteral("Sampling"));
    QVERIFY(robust >= 0);
    QCOMPARE(cells.Cell(3, robust), QStringLiteral("bootstrap BCa"));
    QCOMPARE(cells.Cell(3, robust + 1), QStringLiteral("bootstrap percentile"));
    // With 12 sites the interval exists; the example with 2 sites further down is the opposite
    // case.
    QVERIFY(cells.Cell(4, robust) != QStringLiteral("-"));

    // Sampling, Analysis and Measurement, each classical and robust with k = 2
    // and t-based; every bar of this design has its whiskers around its value.
    const auto& bars = window.ChartView->Bars();
    // 3 levels × 2 kinds of estimate × 2 coverage factors = 12 bars.
    QCOMPARE(bars.size(), std::size_t{12});
    for (const tulve::UncertaintyBar& bar : bars) {
        QVERIFY(bar.Defined && bar.HasWhiskers);
        QVERIFY(bar.Low < bar.Value && bar.Value < bar.High);
    }
    // The order inside a level matters to those who index the bars: classical with k = 2,
    // classical t-based, then the robust ones. WithheldCoverageFactorIsANoteAndNoBar() relies on
    // bars[1] being the classical t-based bar of Sampling.
    QVERIFY(!bars[0].Robust && !bars[0].TBased && bars[1].TBased && bars[2].Robust);
    QVERIFY(bars[1].Value > bars[0].Value); // k above 2 with these few sites

    // A new Run replaces the statement in the open window.
    TMainForm& form = m_fixture.Form();
    // The first page is brought to the front again before typing. A single changed reading is
    // enough for a new statement, and since the design stays the same, the row number found above
    // still holds.
    form.PageControl1->setCurrentIndex(0);
    m_fixture.Type({{"LK01", "127.65"}});
    form.RunButton->trigger();
    QVERIFY(RowCells(cells, measurement)[2] != QStringLiteral("2.8682494"));
    // The new Run has started a bootstrap of its own, which is waited for here.
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
}

void TestUncertaintyForm::CopyAndSaveAsCsvGiveTheShownStatement()
{
    TUncertaintyForm& window = RunLakeLeadAndOpen();
    // Copied or saved earlier, the statement would lack the robust intervals, and the comparison
    // with the command line below would depend on timing.
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);

    // Tab-separated rows at full precision, the panel's facts below them.
    QTest::mouseClick(window.CopyButton, Qt::LeftButton);
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;
    QCOMPARE(copied[0].split(QLatin1Char('\t')).size(), cells.columnCount());
    QCOMPARE(copied[0].split(QLatin1Char('\t'))[9], QStringLiteral("ν_eff"));
    const int measurement =
        RowOf(cells, QStringLiteral("Classical"), QStringLiteral("Measurement"));
    // The lower limit is copied as 2.309334 where the table shows 2.309: the clipboard takes the
    // full values and not the rounded ones.
    QCOMPARE(copied[1 + measurement].split(QLatin1Char('\t')).mid(0, 5),
             QStringList(
                 {"Classical", "Measurement", "2.8682494", "Graybill-Wang MLS sum", "2.309334"}));
    // The list is searched for a whole line, so nothing may stand before or after this text. It
    // also pins the defaults of 2000 resamples and seed 1.
    QVERIFY(copied.contains(
        QStringLiteral("Bootstrap: 2000 resamples of whole sites, seed 1; BCa acceleration from "
                       "the leave-one-site-out jackknife")));

    const QString path = m_fixture.Path(QStringLiteral("Results/statement.csv"));
    m_fixture.Prompts().AnswerSaveFile(path);
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    // This refers to the latest prompt on record, so it is read before the next click asks for
    // another file.
    const tulve::AskedPrompt& asked = m_fixture.Prompts().Last();
    QCOMPARE(asked.Kind, PromptKind::SaveFile);
    QCOMPARE(asked.File.DefaultSuffix, QStringLiteral("csv"));
    QCOMPARE(asked.File.Directory, m_fixture.Form().WorkingDir() + QStringLiteral("/Results"));
    QCOMPARE(asked.File.FileName, QStringLiteral("Statement.csv"));
    QCOMPARE(QString::fromUtf8(MainFormFixture::ReadFile(path)), window.Session().CsvText());
    // One layout for the window and the command line, byte for byte.
    QProcess cli;
    // The command line reads the project file while the window was filled by typing its rows.
    // Equal output therefore needs the same defaults on both sides and a bootstrap that gives the
    // same figures for the same seed.
    cli.start(QStringLiteral(TULVE_CLI),
              {QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--uncertainty"),
               QStringLiteral(TULVE_EXAMPLES_DIR "/lake-lead-12x3x2.prj")});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), window.Session().CsvText());

    // A file that cannot be written is reported, and nothing else changes.
    m_fixture.Prompts().AnswerSaveFile(m_fixture.Path(QStringLiteral("no-folder/statement.csv")));
    // Both the file name and the expected error are set up before the click, which runs the whole
    // save, the message included, before it returns.
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY(
        m_fixture.Prompts().Last().Text.startsWith(QStringLiteral("Cannot write the statement")));

    // Saved as every other file: a named pipe in the file's place is refused,
    // not replaced, and a link stays a link to the file it names.
    const QString pipe = m_fixture.Path(QStringLiteral("Results/pipe.csv"));
    // Opening a pipe for writing blocks until somebody reads it, so a save that simply opened the
    // name would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    m_fixture.Prompts().AnswerSaveFile(pipe);
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY2(m_fixture.Prompts().Last().Text.contains(QStringLiteral("named pipe")),
             qPrintable(m_fixture.Prompts().Last().Text));
    // The name still exists but is no regular file, so the pipe was neither removed nor replaced
    // by a CSV file.
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    // A write-protected file is left as it was, whoever runs the window.
    const QString kept = m_fixture.Path(QStringLiteral("Results/kept.csv"));
    {
        // The braces close the file before its permissions change, so the four bytes are on disk
        // by then.
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old\n") == 4);
    }
    // Root may write whatever the permission bits say. The refusal must therefore come from
    // looking at the bits; waiting for the open to fail would not be enough.
    QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup));
    m_fixture.Prompts().AnswerSaveFile(kept);
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.SaveButton, Qt::LeftButton);
    QVERIFY2(m_fixture.Prompts().Last().Text.contains(kept + QStringLiteral(" is write-protected")),
             qPrintable(m_fixture.Prompts().Last().Text));
    QCOMPARE(MainFormFixture::ReadFile(kept), QByteArray("old\n"));
    const QString link = m_fixture.Path(QStringLiteral("Results/link.csv"));
    QVERIFY(QFile::link(path, link));
    // With its target gone the link dangles. Saving through it must create the target again and
    // keep the link; a save that replaced the link would leave no file at the old path for the
    // comparison below.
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
    // Column 6 is followed through this test: it holds a percentage on the values and a factor on
    // the logarithms, so the same place changes its header with the switch.
    QCOMPARE(cells.headerData(6, Qt::Horizontal).toString(), QStringLiteral("U′ (k = 2) %"));
    QCOMPARE(cells.headerData(2, Qt::Horizontal).toString(), QStringLiteral("s"));

    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    QVERIFY(window.LogScaleCheckBox->isChecked());
    QCOMPARE(cells.headerData(6, Qt::Horizontal).toString(), QStringLiteral("F_U"));
    // The table without a unit ends at column 12, the note. The log scale adds columns before the
    // note, which is why other tests find the note as the last column and not by a fixed number.
    QCOMPARE(cells.headerData(13, Qt::Horizontal).toString(), QStringLiteral("GM × F_U"));
    QCOMPARE(cells.headerData(2, Qt::Horizontal).toString(), QStringLiteral("s of ln x"));
    QVERIFY(window.FactsLabel->text().contains(QStringLiteral("geometric mean (GM) = ")));
    // The logarithms need a bootstrap of their own, because intervals for the values do not carry
    // over to them.
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    QVERIFY(window.Session().TableText().contains(QStringLiteral("LOG-SCALE")));
    for (const tulve::UncertaintyBar& bar : window.ChartView->Bars())
        QVERIFY(bar.Value > 1); // F_U starts at 1

    // Back on the values, the finished statement is shown again at once.
    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    // A plain comparison without waiting: Done must hold as soon as the click returns, which it
    // could not if the bootstrap had to run again.
    QCOMPARE(window.Session().State(), State::Done);
    QCOMPARE(cells.headerData(6, Qt::Horizontal).toString(), QStringLiteral("U′ (k = 2) %"));
}

void TestUncertaintyForm::CancelKeepsTheClassicalFiguresAndTheWindowUsable()
{
    // The window is open before the Run, so the Run starts a bootstrap long
    // enough to be cancelled.
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.ToolsUncertaintyStatement->trigger();
    TUncertaintyForm& window = *form.UncertaintyForm;
    // The Run starts its bootstrap with the number in this box, so it is set first. Ten million is
    // 5000 times the default of 2000, long enough to still be running when Cancel is clicked.
    window.ResamplesEdit->setValue(10'000'000);
    form.RowEdit->setValue(12);
    form.SampleEdit->setValue(3);
    m_fixture.Type(LakeLeadRows());
    form.RunButton->trigger();
    // Running is checked directly after the trigger, with no wait. That is also what makes later
    // waits for Done meaningful: they cannot be met by the state left from the bootstrap before.
    QCOMPARE(window.Session().State(), State::Running);
    QVERIFY(window.CancelButton->isEnabled());
    QVERIFY(!window.BootstrapButton->isEnabled());
    // Progress arrives through the event loop while the bootstrap works.
    QTRY_VERIFY_WITH_TIMEOUT(window.ProgressBar->maximum() == 1000, 10000);

    QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    // Cancelling shows at once and does not wait for the background work to come back.
    QCOMPARE(window.Session().State(), State::Cancelled);
    QCOMPARE(window.MessageLabel->text(),
             QStringLiteral("Bootstrap cancelled: the robust block has no confidence intervals."));
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;
    const int classical = RowOf(cells, QStringLiteral("Classical"), QStringLiteral("Sampling"));
    // The classical figures do not come from resampling, so they stand at full precision although
    // no resampling was finished.
    QCOMPARE(cells.FullCell(2, classical), QStringLiteral("2.5550313"));
    const int robust = RowOf(cells, QStringLiteral("Robust"), QStringLiteral("Sampling"));
    // A dash for the method says that this row has no interval at all.
    QCOMPARE(cells.Cell(3, robust), QStringLiteral("-"));
    QVERIFY(window.CopyButton->isEnabled());
    QVERIFY(window.BootstrapButton->isEnabled());

    // Small enough to finish quickly, and different from both other counts, so that the text below
    // shows which bootstrap the intervals came from.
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
    // The statement still names 200 resamples and not the ten million asked for last, so the
    // cancelled attempt has left no trace in it.
    QVERIFY(window.Session().TableText().contains(QStringLiteral("200 resamples")));
}

void TestUncertaintyForm::LogScaleRefusesAValueNotAboveZero()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    // Four values a site are 2 samples with 2 analyses each, sample by sample. The 0 is the second
    // value of S2 and so analysis 2 of sample 1, as the message has to say.
    m_fixture.Type({{"S1", "10", "11", "12", "13"}, {"S2", "20", "0", "22", "23"}});
    form.RunButton->trigger();
    form.ToolsUncertaintyStatement->trigger();
    TUncertaintyForm& window = *form.UncertaintyForm;
    // On the values themselves a 0 is allowed; only its logarithm does not exist.
    QVERIFY(window.StatementCells->rowCount() > 0);

    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    QCOMPARE(window.MessageLabel->text(),
             QStringLiteral("The log-scale statement needs values above 0, but site 2 (\"S2\"), "
                            "sample 1, analysis 2 holds 0."));
    // The table is emptied and saving is disabled, so that figures of the other scale cannot be
    // taken for log-scale ones.
    QCOMPARE(window.StatementCells->rowCount(), 0);
    QVERIFY(!window.SaveButton->isEnabled());
    // The switch is the way back from the refusal, so it has to stay usable although there is no
    // statement.
    QVERIFY(window.LogScaleCheckBox->isEnabled());

    QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
    QVERIFY(window.StatementCells->rowCount() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
}

void TestUncertaintyForm::WorkedExampleShowsItsWarningsAndNoIntervalThatIsNone()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    form.RunButton->trigger();
    form.ToolsUncertaintyStatement->trigger();
    TUncertaintyForm& window = *form.UncertaintyForm;
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);

    // Every warning of the statement is in the panel.
    const tulve::UncertaintyStatement& statement = *window.Session().Statement();
    // The reference points into the session's current statement, so it is used only while no new
    // Run or bootstrap replaces that.
    QVERIFY(statement.Warnings.size() >= 3);
    QVERIFY(window.FactsPanel->isVisible());
    // Several warnings make the panel taller than in the lake-lead example, so the fit is checked
    // for this case too.
    QVERIFY(WholeStatementInView(window));
    for (const std::string& warning : statement.Warnings)
        QVERIFY2(window.FactsLabel->text().contains(QString::fromStdString(warning)),
                 warning.c_str());

    // The robust percentile intervals of 2 sites have zero width: "-" and why.
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;
    const int sampling = RowOf(cells, QStringLiteral("Robust"), QStringLiteral("Sampling"));
    const int note = cells.columnCount() - 1;
    QCOMPARE(cells.Cell(3, sampling + 1), QStringLiteral("bootstrap percentile"));
    // Columns 4 and 5 are the limits of s, columns 7 and 8 those of U′. Resampling sites A and B
    // whole can give only the mixes AA, AB and BB, so few different results arise and both
    // percentile limits can fall on the same one.
    for (int column : {4, 5, 7, 8})
        QCOMPARE(cells.Cell(column, sampling + 1), QStringLiteral("-"));
    QVERIFY2(cells.Cell(note, sampling + 1).contains(QStringLiteral("width")),
             qPrintable(cells.Cell(note, sampling + 1)));
    // The BCa row has no interval either, but for another reason, so its note reads differently.
    QVERIFY(cells.Cell(note, sampling).contains(QStringLiteral("not formed")));
    // Rows with a dash or an empty cell have no limits to compare. The others are compared as
    // shown, so limits that differ only behind the fourth digit would also count as an interval of
    // no width.
    for (int row = 0; row < cells.rowCount(); ++row)
        if (cells.Cell(4, row) != QStringLiteral("-") && !cells.Cell(4, row).isEmpty())
            QVERIFY2(cells.Cell(4, row) != cells.Cell(5, row), qPrintable(cells.Cell(4, row)));
    // Nor are they drawn as whiskers.
    for (const tulve::UncertaintyBar& bar : window.ChartView->Bars())
        QVERIFY(!bar.Robust || !bar.HasWhiskers);
    // Column headers say what they are.
    for (int column = 0; column < cells.columnCount(); ++column)
        QVERIFY(!cells.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
    // The tooltip must give the formula: 2 s as a percentage of the mean is 200 s / mean.
    QVERIFY(cells.headerData(6, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("200 s / mean")));
    QCOMPARE(cells.data(cells.index(sampling, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
}

void TestUncertaintyForm::DefaultSizeShowsEveryColumnAndTheWholePanel()
{
    // Run once as it is and once with QT_SCALE_FACTOR=2 (see CMakeLists.txt).
    TUncertaintyForm& window = RunLakeLeadAndOpen();
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    // The values come first because the window opens on them. The log scale then has to fit in the
    // same window, with more columns and an additional line of facts.
    for (bool log : {false, true}) {
        if (log) {
            QTest::mouseClick(window.LogScaleCheckBox, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
        }
        // Tells in the test's output which of the two scales a following failure belongs to.
        qInfo() << (log ? "log scale" : "values");
        QVERIFY(WholeStatementInView(window));
    }

    // A size the user chose stays when the next statement arrives.
    window.resize(window.width() - 100, window.height() - 100);
    // The size is read back and not computed, since the window may stop at its minimum size before
    // it has lost the full 100 pixels.
    const QSize chosen = window.size();
    QTest::mouseClick(window.BootstrapButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    QCOMPARE(window.size(), chosen);
}

void TestUncertaintyForm::SeedTakesSixtyFourBitsAndResamplesMayBeZero()
{
    TUncertaintyForm& window = RunLakeLeadAndOpen();
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);

    // This is 2^64 - 1, the largest 64-bit seed. It goes in as text, because an int, as a spin box
    // holds it, ends at 2147483647.
    window.SeedEdit->setText(QStringLiteral("18446744073709551615"));
    window.ResamplesEdit->setValue(50);
    QTest::mouseClick(window.BootstrapButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    // The comparison is between integers on purpose: as a double this seed would round up to 2^64
    // and the check would miss a lost digit.
    QCOMPARE(window.Session().Statement()->Bootstrap->Seed, std::uint64_t{18446744073709551615ULL});
    QVERIFY(window.FactsLabel->text().contains(QStringLiteral("seed 18446744073709551615")));

    // One past the largest seed is refused, and the last statement stays.
    window.SeedEdit->setText(QStringLiteral("18446744073709551616"));
    m_fixture.Prompts().ExpectError();
    QTest::mouseClick(window.BootstrapButton, Qt::LeftButton);
    QVERIFY(m_fixture.Prompts().Last().Text.contains(QStringLiteral("18446744073709551615")));
    // The refused seed has started nothing, so the statement still carries the seed of the last
    // good bootstrap.
    QCOMPARE(window.Session().Statement()->Bootstrap->Seed, std::uint64_t{18446744073709551615ULL});

    // 0 resamples: the statement without robust intervals, as tulve-cli --bootstrap 0.
    window.SeedEdit->setText(QStringLiteral("0"));
    window.ResamplesEdit->setValue(0);
    // A spin box silently moves a value outside its range to the nearest limit, so reading back 0
    // proves that 0 is allowed.
    QCOMPARE(window.ResamplesEdit->value(), 0);
    QTest::mouseClick(window.BootstrapButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    // No resamples means that the statement has no bootstrap part at all, not one with a count of
    // 0; code that uses it has to test for that first.
    QVERIFY(!window.Session().Statement()->Bootstrap);
    QVERIFY(window.FactsLabel->text().contains(QStringLiteral("No bootstrap")));
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;
    const int robust = RowOf(cells, QStringLiteral("Robust"), QStringLiteral("Sampling"));
    QCOMPARE(cells.Cell(3, robust), QStringLiteral("-"));
    QCOMPARE(cells.Cell(cells.columnCount() - 1, robust), QStringLiteral("no bootstrap"));
}

void TestUncertaintyForm::PrintsAndSavesTheStatementAndItsChart()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    form.RunButton->trigger();
    form.ToolsUncertaintyStatement->trigger();
    TUncertaintyForm& window = *form.UncertaintyForm;
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
    tulve::ScriptedWindowPrompts& prompts = m_fixture.Prompts();

    // Save as PDF: a document whose text is text.
    const QString pdf = m_fixture.Path(QStringLiteral("Results/statement.pdf"));
    prompts.AnswerSaveFile(pdf);
    QTest::mouseClick(window.SavePdfButton, Qt::LeftButton);
    QCOMPARE(prompts.Last().File.FileName, QStringLiteral("Statement.pdf"));
    QCOMPARE(prompts.Last().File.Directory, form.WorkingDir() + QStringLiteral("/Results"));
    // The text is extracted by another program, so a page drawn as a picture or as outlines would
    // fail here.
    const QString text = PdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("Uncertainty Statement"), QStringLiteral("Design: 2 sites × 2 samples"),
          QStringLiteral("Graybill-Wang MLS sum"), QStringLiteral("Measurement"),
          QStringLiteral("Whiskers"), QStringLiteral("Only 2 sites")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));

    // Print to File offers Results/Statement.pdf.
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    // The name is cleared so that what the dialog receives below can only be the name the window
    // proposes.
    form.Printer().setOutputFileName(QString());
    QString offered;
    // The function stands for the user in the print dialog and runs during the click, when the
    // window has already prepared the printer. It only reads the offered name and accepts it.
    prompts.AnswerPrint(true,
                        [&offered](QPrinter& printer) { offered = printer.outputFileName(); });
    QTest::mouseClick(window.PrintButton, Qt::LeftButton);
    QCOMPARE(offered, form.WorkingDir() + QStringLiteral("/Results/Statement.pdf"));
    // The file was really written under the offered name, and not merely proposed.
    QVERIFY(PdfText(offered).contains(QStringLiteral("Uncertainty Statement")));

    // Print to File goes through the same writer, on the printer's paper,
    // upright, and leaves the shared printer as it was.
    form.Printer().setPageOrientation(QPageLayout::Landscape);
    const QString printed = m_fixture.Path(QStringLiteral("Results/printed.pdf"));
    // Here the user changes the file and the paper. The path is captured by value, as the function
    // runs only later, inside the click.
    prompts.AnswerPrint(true, [printed](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::Letter));
    });
    QTest::mouseClick(window.PrintButton, Qt::LeftButton);
    QCOMPARE(prompts.Last().Kind, PromptKind::Print);
    // The dialog works on the main window's own printer, which is why the orientation set above
    // has to survive the printing.
    QCOMPARE(prompts.Last().Printer, &form.Printer());
    QCOMPARE(form.Printer().docName(), QStringLiteral("Statement"));
    QVERIFY(PdfText(printed).contains(QStringLiteral("Graybill-Wang MLS sum")));
    // The statement goes out upright, but the landscape setting is still there for whatever the
    // main window prints next.
    QCOMPARE(form.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {printed});
    QVERIFY(info.waitForFinished(60000));
    // Letter paper is 8.5 × 11 inches, at 72 points an inch 612 × 792. The smaller number comes
    // first only if the page is upright; landscape would read 792 x 612.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("612 x 792")));

    // A named pipe in the file's place is refused, not opened (which would hang).
    const QString pipe = m_fixture.Path(QStringLiteral("Results/pipe.pdf"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    prompts.AnswerPrint(true, [pipe](QPrinter& printer) { printer.setOutputFileName(pipe); });
    prompts.ExpectError();
    QTest::mouseClick(window.PrintButton, Qt::LeftButton);
    QVERIFY2(prompts.Last().Text.contains(QStringLiteral("named pipe")),
             qPrintable(prompts.Last().Text));

    // Ctrl+P prints too; a cancelled dialog prints nothing.
    prompts.AnswerPrint(false);
    // The key goes to the window and not to the button, so this tests the shortcut itself.
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(prompts.Last().Kind, PromptKind::Print);

    // The chart alone, as PNG at its size on the screen, or as SVG with text.
    const QString png = m_fixture.Path(QStringLiteral("Results/chart.png"));
    prompts.AnswerSaveFile(png);
    QTest::mouseClick(window.SaveChartButton, Qt::LeftButton);
    QCOMPARE(prompts.Last().File.Filter,
             QStringLiteral("PNG images (*.png);;SVG drawings (*.svg)"));
    // A file that is missing or no image would load with size 0 × 0, so this check also proves
    // that a readable PNG was written.
    QCOMPARE(QImage(png).size(), window.ChartView->size());
    const QString svg = m_fixture.Path(QStringLiteral("Results/chart.svg"));
    prompts.AnswerSaveFile(svg);
    QTest::mouseClick(window.SaveChartButton, Qt::LeftButton);
    const QByteArray drawing = MainFormFixture::ReadFile(svg);
    QVERIFY(drawing.contains("<svg"));
    // The word can be found in the raw bytes only if the SVG keeps its labels as text and does not
    // draw them as outlines.
    QVERIFY(drawing.contains("Measurement"));
    prompts.AnswerSaveFile(m_fixture.Path(QStringLiteral("Results/chart.gif")));
    prompts.ExpectError();
    QTest::mouseClick(window.SaveChartButton, Qt::LeftButton);
    QVERIFY(prompts.Last().Text.contains(QStringLiteral(".png or .svg")));
    // The format follows the ending of the name. An ending that is not supported is refused
    // without leaving an empty or half-written file behind.
    QVERIFY(!QFileInfo::exists(m_fixture.Path(QStringLiteral("Results/chart.gif"))));
}

void TestUncertaintyForm::UnitIsRememberedPerProjectFileAndNeverWrittenIntoIt()
{
    // The project lies in the directory that outlasts the fixture, because the unit is remembered
    // by file and the same path must be opened again after the first main window is gone.
    const QString project = m_settingsDir.filePath(QStringLiteral("lake.prj"));
    // QFile::copy() does not overwrite, so a copy left from before would make it fail.
    QFile::remove(project);
    QVERIFY(QFile::copy(QStringLiteral(TULVE_EXAMPLES_DIR "/lake-lead-12x3x2.prj"), project));
    const QByteArray before = MainFormFixture::ReadFile(project);
    // Stands for starting the program and opening a file. The return type is written out because a
    // lambda would otherwise return the form by value, which a widget does not allow. The file
    // name is queued before the Open action asks for it.
    auto openRunAndShow = [this](const QString& file) -> TUncertaintyForm& {
        m_fixture.Create();
        TMainForm& form = m_fixture.Form();
        m_fixture.Prompts().AnswerOpenFile(file);
        form.FileOpen->trigger();
        form.RunButton->trigger();
        form.ToolsUncertaintyStatement->trigger();
        return *form.UncertaintyForm;
    };
    {
        TUncertaintyForm& window = openRunAndShow(project);
        QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
        QCOMPARE(window.UnitEdit->text(), QString());
        window.UnitEdit->setFocus();
        QTest::keyClicks(window.UnitEdit, QStringLiteral(" mg/kg "));
        QTest::keyClick(window.UnitEdit, Qt::Key_Return);
        // Return commits the entry, and the blanks typed around the unit are trimmed, so they
        // cannot end up in headers or in the remembered setting.
        QCOMPARE(window.UnitEdit->text(), QStringLiteral("mg/kg"));

        // The expanded uncertainty in the unit: U = 2 s and U_t = k s.
        const tulve::UncertaintyTableModel& cells = *window.StatementCells;
        // With a unit two columns come in before the note: column 12, which was the note, now
        // holds U and column 13 U_t.
        QCOMPARE(cells.headerData(12, Qt::Horizontal).toString(),
                 QStringLiteral("U (k = 2) [mg/kg]"));
        QCOMPARE(cells.headerData(13, Qt::Horizontal).toString(), QStringLiteral("U_t [mg/kg]"));
        const int measurement =
            RowOf(cells, QStringLiteral("Classical"), QStringLiteral("Measurement"));
        const double s = cells.FullCell(2, measurement).toDouble();
        const double k = cells.FullCell(10, measurement).toDouble();
        // With s = 2.8682494, U is 5.7364988. Both cells are rounded to 8 digits, so they are
        // compared with a small tolerance; the product k s multiplies two rounded numbers and gets
        // the wider one.
        QVERIFY(qAbs(cells.FullCell(12, measurement).toDouble() - 2 * s) < 1e-7 * s);
        QVERIFY(qAbs(cells.FullCell(13, measurement).toDouble() - k * s) < 1e-6 * k * s);
        QCOMPARE(cells.Cell(
                     12, RowOf(cells, QStringLiteral("Classical"), QStringLiteral("Geochemical"))),
                 QStringLiteral("-"));
        QVERIFY(window.FactsLabel->text().contains(QStringLiteral("mean = 41.18417 mg/kg")));
        QVERIFY(cells.TabSeparated().contains(QStringLiteral("U (k = 2) [mg/kg]")));

        // The sentences quote the unit; a target adds its verdicts, and
        // neither starts the bootstrap again.
        const QString sentences = window.SentenceLabel->text();
        QVERIFY2(sentences.startsWith(QStringLiteral("Measurement uncertainty (classical): U′ = ")),
                 qPrintable(sentences));
        QVERIFY(sentences.contains(QStringLiteral(" mg/kg (k = 2).")));
        QVERIFY(sentences.contains(QStringLiteral("Fitness for purpose (robust): ")));
        QVERIFY(!sentences.contains(QStringLiteral("target")));
        window.TargetEdit->setValue(20);
        // No waiting here: setting the target judges the figures that are already there, so the
        // state must not leave Done. The target of 20 is met and that of 5 is not, so both
        // verdicts are seen on one statement.
        QCOMPARE(window.Session().State(), State::Done);
        QVERIFY(window.SentenceLabel->text().contains(QStringLiteral("target U′ ≤ 20 %: met")));
        QCOMPARE(window.Session().Statement()->Robust.Fitness.TargetMet, true);
        window.TargetEdit->setValue(5);
        QVERIFY(window.SentenceLabel->text().contains(QStringLiteral("target U′ ≤ 5 %: not met")));
        QTest::mouseClick(window.CopySentenceButton, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 window.SentenceLabel->text() + QLatin1Char('\n'));
        QVERIFY(WholeStatementInView(window));

        // The CSV is the command line's with the same unit and target.
        QProcess cli;
        // The arguments repeat what was last set in the window, the trimmed unit and the target of
        // 5; the earlier target of 20 must leave nothing behind in the CSV.
        cli.start(QStringLiteral(TULVE_CLI),
                  {QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--unit"),
                   QStringLiteral("mg/kg"), QStringLiteral("--target"), QStringLiteral("5"),
                   QStringLiteral("--uncertainty"), project});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), window.Session().CsvText());
        // Called by hand to end this session: the main window goes away, so the next one can know
        // the unit only from the settings. The braces keep the old window reference from being
        // used afterwards.
        cleanup();
    }
    // Compared only after the window is gone, so that anything written into the project while
    // closing would be noticed too.
    QCOMPARE(MainFormFixture::ReadFile(project), before);

    // The next session shows it again for this file, and none for another.
    {
        TUncertaintyForm& window = openRunAndShow(project);
        // Checked before the bootstrap is waited for: the unit must be there as soon as the window
        // opens.
        QCOMPARE(window.UnitEdit->text(), QStringLiteral("mg/kg"));
        QVERIFY(window.StatementCells->headerData(12, Qt::Horizontal)
                    .toString()
                    .contains(QStringLiteral("mg/kg")));
        QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
        cleanup();
    }
    TUncertaintyForm& window =
        openRunAndShow(QStringLiteral(TULVE_EXAMPLES_DIR "/worked-2x2x2.prj"));
    // Another project must start with an empty unit, which shows that the setting belongs to the
    // file and not to the whole program.
    QCOMPARE(window.UnitEdit->text(), QString());
}

void TestUncertaintyForm::WithheldCoverageFactorIsANoteAndNoBar()
{
    // An ordinary survey whose sampling mean square lies just above the
    // analysis one: its sampling nu_eff is far below 1.
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    form.RowEdit->setValue(8);
    // Worked out, the sampling mean square is about 15.36 with 8 degrees of freedom and the
    // analysis one about 15.25 with 16. Half their difference leaves a sampling variance of only
    // about 0.06, far less certain than the two mean squares it comes from.
    m_fixture.Type({{"S1", "96.2", "94.5", "100.0", "102.6"},
                    {"S2", "99.0", "99.5", "103.2", "96.7"},
                    {"S3", "102.2", "103.9", "103.3", "102.9"},
                    {"S4", "95.1", "98.6", "97.9", "103.6"},
                    {"S5", "91.3", "100.7", "92.1", "103.3"},
                    {"S6", "97.5", "100.3", "104.7", "108.5"},
                    {"S7", "95.1", "100.6", "90.4", "99.1"},
                    {"S8", "96.6", "103.3", "99.5", "100.5"}});
    form.RunButton->trigger();
    form.ToolsUncertaintyStatement->trigger();
    TUncertaintyForm& window = *form.UncertaintyForm;
    // The classical part is there right after opening, so the checks below need not wait for the
    // bootstrap.
    QVERIFY(window.Session().Statement());
    const tulve::UncertaintyTableModel& cells = *window.StatementCells;
    const int sampling = RowOf(cells, QStringLiteral("Classical"), QStringLiteral("Sampling"));
    // Columns 10 and 11 are the t-based factor and the uncertainty made with it. With so few
    // degrees of freedom the factor would be enormous, so both are withheld and the note says why.
    QCOMPARE(cells.Cell(10, sampling), QStringLiteral("-"));
    QCOMPARE(cells.Cell(11, sampling), QStringLiteral("-"));
    QVERIFY2(cells.Cell(cells.columnCount() - 1, sampling).contains(QStringLiteral("ν_eff < 1")),
             qPrintable(cells.Cell(cells.columnCount() - 1, sampling)));
    // No bar for it, and the chart's scale is that of the figures drawn.
    const auto& bars = window.ChartView->Bars();
    // The classical t-based bar of Sampling stays in the list but is marked as not defined. Its
    // place is kept, so the positions of the other bars do not shift.
    QVERIFY(!bars[1].Defined);
    // Undefined bars are passed over, since their value means nothing; the drawn ones have to stay
    // below 100, which a huge t-based figure would not.
    for (const tulve::UncertaintyBar& bar : bars)
        QVERIFY(!bar.Defined || bar.Value < 100);
    QVERIFY(window.FactsLabel->text().contains(QStringLiteral("Sampling: ν_eff = ")));
    QTRY_COMPARE_WITH_TIMEOUT(window.Session().State(), State::Done, 60000);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUncertaintyForm)
#include "tst_UncertaintyForm.moc"
