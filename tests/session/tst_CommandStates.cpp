// The enabling of the window's commands as a function of the active tab, the
// working or closed state and whether Run is available.

#include <QStringList>
#include <QTest>

#include "session/CommandStates.h"

using tulve::CommandContext;
using tulve::CommandStates;
using tulve::Page;

Q_DECLARE_METATYPE(tulve::Page)

namespace {

QStringList EnabledNames(const CommandStates& states)
{
    QStringList names;
    for (const tulve::CommandField& item : tulve::CommandFields())
        if (states.*item.State)
            names << QLatin1String(item.Name);
    names.sort();
    return names;
}

// Enabled in every tab of the working state: what no tab column touches, and
// what New enables and Close disables.
const QStringList kWorkingAlways = {"FileNew",
                                    "FileSave",
                                    "FileSaveAs",
                                    "FileClose",
                                    "FileExit",
                                    "HelpContents",
                                    "HelpAbout",
                                    "FileNewButton",
                                    "CloseButton",
                                    "FileSaveButton",
                                    "HelpButton",
                                    "ToolBar2Separators",
                                    "SetProportionofOutliers1",
                                    "ToolsUncertaintyStatement",
                                    "ToolsDataPlot"};
const QStringList kOpen = {"FileOpen", "FileOpenButton"};
const QStringList kRun = {"RunRun", "RunButton"};
const QStringList kPrint = {"FilePrint", "FilePrintSetup", "FilePrintButton"};
const QStringList kEdit = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditSelectAll"};
const QStringList kExchange = {"ToolsImport", "ToolsExport"};
const QStringList kChartOptions = {"ToolsChartOptions", "ChartOptionsButton"};

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

class TestCommandStates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void EnablingFollowsTabStateAndRun_data();
    void EnablingFollowsTabStateAndRun();
};

void TestCommandStates::EnablingFollowsTabStateAndRun_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<bool>("working");
    QTest::addColumn<bool>("runAvailable");
    QTest::addColumn<QStringList>("enabled");

    // The Data tab makes Run available, whatever a run did before (and New
    // ends on it).
    for (bool run : {true, false})
        QTest::addRow("Data tab, run %s", run ? "available" : "done")
            << Page::Data << true << run << Sorted(kWorkingAlways + kOpen + kRun + kExchange);
    QTest::addRow("Results tab") << Page::Results << true << true
                                 << Sorted(kWorkingAlways + kOpen + kRun + kPrint + kEdit);
    QTest::addRow("Results tab after a run")
        << Page::Results << true << false << Sorted(kWorkingAlways + kOpen + kPrint + kEdit);
    QTest::addRow("Chart tab") << Page::Chart << true << true
                               << Sorted(kWorkingAlways + kRun + kPrint + kChartOptions);
    QTest::addRow("Chart tab after a run")
        << Page::Chart << true << false << Sorted(kWorkingAlways + kPrint + kChartOptions);
    QTest::addRow("no tab while working takes the Chart column")
        << Page::None << true << false << Sorted(kWorkingAlways + kPrint + kChartOptions);
    // Close: only New, Open, About, Exit, the outlier factor and the Help
    // button stay; the Help menu item goes, as designed, and Run stays off
    // whatever came before.
    const QStringList closed =
        Sorted({"FileNew", "FileOpen", "FileNewButton", "FileOpenButton", "HelpAbout", "HelpButton",
                "FileExit", "SetProportionofOutliers1"});
    for (bool run : {true, false})
        QTest::addRow("closed, run %s before", run ? "available" : "done")
            << Page::None << false << run << closed;
}

void TestCommandStates::EnablingFollowsTabStateAndRun()
{
    QFETCH(Page, page);
    QFETCH(bool, working);
    QFETCH(bool, runAvailable);
    QFETCH(QStringList, enabled);
    QCOMPARE(EnabledNames(tulve::EnabledCommands(CommandContext{page, working, runAvailable})),
             enabled);
}

QTEST_GUILESS_MAIN(TestCommandStates)
#include "tst_CommandStates.moc"
