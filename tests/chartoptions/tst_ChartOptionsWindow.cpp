// The chart options dialog in the main window: created hidden with it, shown
// by the Chart Options command, and editing the results chart Chart1 while
// the user looks at it.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "MainFormFixture.h"
#include "chart/ChartCodes.h"
#include "chart/ChartLegend.h"
#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chart/SeriesMarks.h"
#include "chartoptions/ColourSwatch.h"
#include "chartoptions/FormatPage.h"
#include "chartoptions/GeneralPage.h"
#include "chartoptions/LegendPage.h"
#include "chartoptions/MarksPage.h"
#include "chartoptions/PanelPage.h"
#include "chartoptions/RadioGroup.h"
#include "chartoptions/SeriesPage.h"
#include "chartoptions/TPieChartOptionsForm.h"
#include "chartoptions/TitlesPage.h"

namespace {

// Gives `window` the focus, as the user does by clicking it. A tool window
// counts as active with its main window, so the focus is what tells.
bool ComeBackTo(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

} // namespace

class TestChartOptionsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void CreatedHiddenAndShownByTheCommand();
    void RestylingTheResultsChart();

private:
    MainFormFixture m_fixture;
};

void TestChartOptionsWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestChartOptionsWindow::cleanup()
{
    const QStringList problems = m_fixture.Destroy();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestChartOptionsWindow::CreatedHiddenAndShownByTheCommand()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    TPieChartOptionsForm* options = form.ChartOptionsForm();
    QVERIFY(options != nullptr);
    QCOMPARE(PieChartOptionsForm, options);
    QVERIFY(!options->isVisible());
    // The window shows numbers in the user's locale, the marks' included.
    QCOMPARE(form.Chart1->NumberLocale(), QLocale(QLocale::German, QLocale::Germany));

    form.SetActivePage(TMainForm::Page::Chart);
    form.PageControl1Change();
    QVERIFY(form.ChartOptionsButton->isEnabled());
    form.ChartOptionsButton->trigger();
    QVERIFY(options->isVisible());
    QVERIFY(!options->isModal());
    // Shown, it becomes the active window and so loads itself from Chart1,
    // to edit Series1.
    QVERIFY(ComeBackTo(*options));
    QCOMPARE(options->CurrentSeries(), form.Series1);
    QCOMPARE(options->TitlesSheet->ChartTitleMemo->toPlainText(), QString("Percentage Variances"));
    options->close();
    QVERIFY(!options->isVisible());
    form.ToolsChartOptions->trigger();
    QVERIFY(options->isVisible());
    QCOMPARE(form.ChartOptionsForm(), options);
}

void TestChartOptionsWindow::RestylingTheResultsChart()
{
    m_fixture.Create();
    TMainForm& form = m_fixture.Form();
    m_fixture.Type(kWorkedExample);
    form.RunButtonClick();
    QCOMPARE(form.Series1->Count(), 3);
    form.show();
    form.ChartOptionsButton->trigger();
    TPieChartOptionsForm& options = *form.ChartOptionsForm();
    QVERIFY(ComeBackTo(options));
    tulve::PieChart& chart = *form.Chart1;

    options.TitlesSheet->ChartTitleMemo->setPlainText("Copper\nsoil survey\n2026");
    QCOMPARE(chart.Title()->Text().size(), 3);
    options.LegendSheet->LegendPositionGroup->Item(0)->click();
    QCOMPARE(chart.Legend()->Alignment(), tulve::laLeft);
    options.LegendSheet->LegendPositionGroup->Item(3)->click();
    QCOMPARE(chart.Legend()->Alignment(), tulve::laBottom);
    m_fixture.Prompts().AnswerColour(QColor(255, 255, 200));
    options.PanelSheet->PanelColourButton->click();
    QCOMPARE(chart.BackColor(), QColor(255, 255, 200));
    tulve::SeriesPage& series = *options.SeriesSheet;
    series.FormatSheet->D3CheckBox->click();
    QVERIFY(!chart.View3D());
    series.FormatSheet->D3CheckBox->click();
    QVERIFY(chart.View3D());
    series.MarksSheet->MarksStyleRadioGroup->Item(1)->click();
    QCOMPARE(form.Series1->Marks()->Style(), tulve::smsLabel);
    series.GeneralSheet->SeriesTitleEdit->setText("Copper, robust");
    QCOMPARE(form.Series1->Title(), QString("Copper, robust"));

    // Over to the main window, a new run, and back: the dialog shows the
    // chart as it is, and the run kept the user's look. "Show Frame" is
    // checked again, which shows that coming back reloaded the dialog.
    options.LegendSheet->FrameVisibleBox->click();
    QVERIFY(!options.LegendSheet->FrameVisibleBox->isChecked());
    QVERIFY(ComeBackTo(form));
    form.RunButtonClick();
    QVERIFY(ComeBackTo(options));
    QVERIFY(options.LegendSheet->FrameVisibleBox->isChecked());
    QCOMPARE(options.TitlesSheet->ChartTitleMemo->toPlainText(),
             QString("Copper\nsoil survey\n2026"));
    QCOMPARE(options.LegendSheet->LegendPositionGroup->ItemIndex(), tulve::laBottom);
    QCOMPARE(options.PanelSheet->PanelShape->Colour(), QColor(255, 255, 200));
    QVERIFY(series.FormatSheet->D3CheckBox->isChecked());
    QVERIFY(series.FormatSheet->Dark3DCheckBox->isEnabled());
    QCOMPARE(series.MarksSheet->MarksStyleRadioGroup->ItemIndex(), 1);
    QCOMPARE(series.SeriesComboBox->currentText(), QString("Copper, robust"));
    QCOMPARE(series.GeneralSheet->SeriesTitleEdit->text(), QString("Copper, robust"));
    QCOMPARE(chart.Title()->Text().size(), 3);
}

QTEST_MAIN(TestChartOptionsWindow)
#include "tst_ChartOptionsWindow.moc"
