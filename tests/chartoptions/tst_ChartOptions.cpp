// The chart options dialog on a chart of its own, driven headless through the
// scripted prompts: every action is checked on the chart model at once.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ScriptedPrompts.h"
#include "analysis/ChartSlice.h"
#include "chart/ChartCodes.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPen.h"
#include "chart/ChartProperties.h"
#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chart/ResultsChart.h"
#include "chart/SeriesMarks.h"
#include "chartoptions/ColourSwatch.h"
#include "chartoptions/FormatPage.h"
#include "chartoptions/GeneralPage.h"
#include "chartoptions/LegendPage.h"
#include "chartoptions/MarksPage.h"
#include "chartoptions/NumberBox.h"
#include "chartoptions/PanelPage.h"
#include "chartoptions/RadioGroup.h"
#include "chartoptions/SeriesPage.h"
#include "chartoptions/TPieChartOptionsForm.h"
#include "chartoptions/TitlesPage.h"

using namespace tulve;

namespace {

// The three percentages add up to 100 within rounding; each slice has its label, its share and its
// colour.
const ChartSlices kWorkedExample{{"Geochemical", 95.609758, {0, 0, 255}},
                                 {"Sampling", 3.4146337, {255, 0, 0}},
                                 {"Analysis", 0.97560968, {255, 255, 0}}};

// Both differ from each other and from the white and black that the dialog's colours start with,
// so a colour that was written cannot be mistaken for one that was left alone.
const QColor kTeal(0, 128, 128);
const QColor kOrange(255, 140, 0);

// Differs from an ordinary upright font in family, size and slant, so a font that was only partly
// carried over fails the comparison.
QFont SerifFont()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(15);
    font.setItalic(true);
    return font;
}

// Every setting of the chart and its first series, by name.
QVariantMap Snapshot(PieChart& chart)
{
    QVariantMap values;
    // On a chart without series the target's series is null, and the loop then leaves out the
    // settings a series owns, as reading them would need one.
    const ChartTarget target{&chart, chart.SeriesCount() > 0 ? chart.Series(0) : nullptr};
    for (const ChartProperty& property : ChartProperties())
        if (property.Owner() == ChartPropertyOwner::Chart || target.Series != nullptr)
            values.insert(property.Name(), property.Read(target));
    return values;
}

// The names whose values differ between two snapshots.
QStringList Changed(const QVariantMap& before, const QVariantMap& after)
{
    // The result follows the map's key order. A name missing from `after` reads as an invalid
    // value and counts as changed; a name that is only in `after` is not reported, so both
    // snapshots should come from charts with the same number of series.
    QStringList names;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (after.value(it.key()) != it.value())
            names << it.key();
    return names;
}

// Prompts that, like real dialogs, take the focus while they are open.
class FocusTakingPrompts : public ScriptedPrompts
{
public:
    // Returns the scripted answer, but with a window of its own active while the question is open.
    // The dialog under test thus loses the focus and gets it back, which a plain scripted answer
    // would not cause.
    std::optional<QColor> Colour(const QColor& preset) override
    {
        return WithFocus([&] { return ScriptedPrompts::Colour(preset); });
    }
    void Error(const QString& text) override
    {
        // The helper passes on what the call returns; the 0 here is dropped.
        WithFocus([&] {
            ScriptedPrompts::Error(text);
            return 0;
        });
    }

private:
    // Opens a small window, waits until it is active and runs the call meanwhile. The window is
    // destroyed on return, after the call's result has been obtained.
    template <class Call> std::invoke_result_t<Call> WithFocus(Call call)
    {
        QWidget box;
        box.show();
        box.activateWindow();
        // Whether the window became active is not checked here; the tests wait for the focus
        // themselves through ComeBackTo.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&box);
        return call();
    }
};

// Gives `window` the focus, as the user does by clicking it.
bool ComeBackTo(QWidget& window)
{
    // The window has to be shown beforehand: windowHandle() is null until a native window exists,
    // and a null would also equal "no window has the focus".
    window.activateWindow();
    // Activation is a request to the window system and takes effect later, so this processes
    // events until the focus has arrived or the wait times out.
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

} // namespace

// Tests the dialog against the chart model. Each test function, and each data row of one, gets new
// prompts, a new results chart and a new form from init(), so no change carries over. Most tests
// load the form with Activate(), act on a control and compare the model, often through Snapshot
// and Changed to show that nothing else moved.
class TestChartOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void FirstActivationShowsTheResultsChart();
    void TitleMemoKeepsEveryLine();
    void RadioGroupsWriteTheirCodes_data();
    void RadioGroupsWriteTheirCodes();
    void ShowFrameIsCheckedAtEveryActivation();
    void PanelColourWarnsOnlyBesideTheLegend_data();
    void PanelColourWarnsOnlyBesideTheLegend();
    void ChartTabColourButtonsArePreset_data();
    void ChartTabColourButtonsArePreset();
    void SeriesTabColourButtonsOpenWithTheLastColour();
    void FontButtonsArePresetAndCancelChangesNothing_data();
    void FontButtonsArePresetAndCancelChangesNothing();
    void NumberBoxesWriteTheirWholeText_data();
    void NumberBoxesWriteTheirWholeText();
    void ArrowsStepWithinTheirRange();
    void MarginsAreWrittenOnlyByTheirArrows_data();
    void MarginsAreWrittenOnlyByTheirArrows();
    void RadiusBoxesKeepTheAutoRules_data();
    void RadiusBoxesKeepTheAutoRules();
    void SeriesTitleFollowsInTheSeriesBox();
    void ThreeDimensionsGreysDarkThreeD();
    void StylesWithoutAnItemAreShownNotWritten();
    void TabsOpenWhereDesigned();
    void SheetsRepaintTheirSwatchesWhenShown();
    void WithoutASeriesTheSeriesTabDoesNothing();
    void OnlyTheUsersReturnReloads();
    void PropertyTableThroughTheControls();
    void SheetsShowEveryControlWhole();

private:
    // Calls the activation handler directly, so a test needs neither a visible window nor the
    // focus to load the form from the chart.
    void Activate() { m_form->FormActivate(); }
    // The first series of the chart, which MakeResultsChart supplies; must not be called on a
    // chart without series.
    PieSeries& Series() { return *m_chart->Series(0); }

    // The form refers to the prompts and the chart, so it is declared last: members are destroyed
    // in reverse order, and the form has to go first.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<PieChart> m_chart;
    std::unique_ptr<TPieChartOptionsForm> m_form;
};

void TestChartOptions::init()
{
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_chart = MakeResultsChart(kWorkedExample);
    // Building the form loads nothing yet; the controls are filled at the first activation.
    m_form = std::make_unique<TPieChartOptionsForm>(*m_prompts, m_chart.get());
}

void TestChartOptions::cleanup()
{
    // Read before the prompts are destroyed, and checked only at the end: QVERIFY2 returns from
    // the function on failure, and the objects have to be released in any case.
    const QStringList problems = m_prompts->Problems();
    // The form goes before the chart and the prompts it was given.
    m_form.reset();
    m_chart.reset();
    m_prompts.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestChartOptions::FirstActivationShowsTheResultsChart()
{
    // Up to the call of Activate() the form is a hidden, non-modal window that knows no series.
    QCOMPARE(m_form->windowTitle(), QString("Chart Options"));
    QVERIFY(!m_form->isModal());
    QVERIFY(m_form->CurrentSeries() == nullptr);
    QVERIFY(!m_form->isVisible());
    // Taken before the activation, so that the comparison at the end covers everything the loading
    // might have written.
    const QVariantMap before = Snapshot(*m_chart);
    Activate();

    QCOMPARE(m_form->TitlesSheet->ChartTitleMemo->toPlainText(), QString("Percentage Variances"));
    // Item 1 is Centre. The items stand in the order left, centre, right, which is not the order
    // of the alignment codes.
    QCOMPARE(m_form->TitlesSheet->TitleAlignmentGroup->ItemIndex(), 1);
    QVERIFY(m_form->TitlesSheet->ChartTitleBox->isChecked());
    QCOMPARE(m_form->TitlesSheet->ChartTitleMemo->font(), m_chart->Title()->Font());
    QCOMPARE(m_form->PanelSheet->TopEdit->text(), QString("4"));
    QCOMPARE(m_form->PanelSheet->LeftEdit->text(), QString("3"));
    QCOMPARE(m_form->PanelSheet->RightEdit->text(), QString("3"));
    QCOMPARE(m_form->PanelSheet->BottomEdit->text(), QString("4"));
    QCOMPARE(m_form->PanelSheet->PanelShape->Colour(), QColor(Qt::white));
    const LegendPage& legend = *m_form->LegendSheet;
    QVERIFY(legend.LegendVisibleBox->isChecked());
    QVERIFY(legend.FrameVisibleBox->isChecked());
    // The legend's items stand in the order of their codes, so the item index can be compared with
    // the code itself.
    QCOMPARE(legend.LegendPositionGroup->ItemIndex(), laRight);
    QCOMPARE(legend.FrameWidthEdit->Text(), QString("1"));
    QCOMPARE(legend.ShadowEdit->Text(), QString("0"));

    const SeriesPage& series = *m_form->SeriesSheet;
    QCOMPARE(series.SeriesComboBox->count(), 1);
    QCOMPARE(series.SeriesComboBox->currentText(), QString("Robust Analysis of Variance"));
    QCOMPARE(m_form->CurrentSeries(), &Series());
    QCOMPARE(series.GeneralSheet->SeriesTitleEdit->text(), QString("Robust Analysis of Variance"));
    QVERIFY(series.GeneralSheet->SeriesVisibleBox->isChecked());
    QVERIFY(series.GeneralSheet->SeriesLegendBox->isChecked());
    const FormatPage& format = *series.FormatSheet;
    QVERIFY(format.CircledCheckBox->isChecked());
    QVERIFY(format.D3CheckBox->isChecked());
    QVERIFY(format.Dark3DCheckBox->isChecked());
    QVERIFY(format.Dark3DCheckBox->isEnabled());
    // A radius of 0 stands for the automatic one, which is why both Auto boxes are checked below.
    QCOMPARE(format.XRadiusEdit->Text(), QString("0"));
    QCOMPARE(format.YRadiusEdit->Text(), QString("0"));
    QVERIFY(format.AutoXRadiusCheckBox->isChecked());
    QVERIFY(format.AutoYRadiusCheckBox->isChecked());
    QCOMPARE(format.BorderStyleRadioGroup->ItemIndex(), 0);
    const MarksPage& marks = *series.MarksSheet;
    QVERIFY(marks.MarksVisibleCheckBox->isChecked());
    QCOMPARE(marks.ArrowLengthEdit->text(), QString("8"));
    // The first item of the marks' style is selected; its code is 1, as the styles start one above
    // their item index.
    QCOMPARE(marks.MarksStyleRadioGroup->ItemIndex(), 0);
    QCOMPARE(marks.MarksShape->Colour(), Series().Marks()->BackColor());

    // Loading is a copy: the chart is as it was.
    QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList());
    QVERIFY(m_prompts->Asked().isEmpty());
}

void TestChartOptions::TitleMemoKeepsEveryLine()
{
    Activate();
    QPlainTextEdit* memo = m_form->TitlesSheet->ChartTitleMemo;
    // The memo writes to the chart on each change of its text, so the title can be compared
    // without leaving the control.
    memo->setPlainText("Copper\nsoil survey\n2026");
    QCOMPARE(m_chart->Title()->Text(), (QStringList{"Copper", "soil survey", "2026"}));

    // Back from the main window: the refill shows all three lines and the
    // title loses none, not even for a moment.
    m_chart->Title()->SetText({"One", "Two", "Three"});
    // Connected after SetText, so that it counts just what the refill causes. Filling the memo
    // line by line with its handler active would write a shortened title back, and the count would
    // not be 0.
    QSignalSpy titleChanges(m_chart->Title(), &ChartTitle::Changed);
    Activate();
    QCOMPARE(memo->toPlainText(), QString("One\nTwo\nThree"));
    QCOMPARE(m_chart->Title()->Text(), (QStringList{"One", "Two", "Three"}));
    QCOMPARE(titleChanges.count(), 0);

    // A line break typed at the end starts no line until the line has text.
    memo->setPlainText("One\n");
    // The text "One\n" would split into "One" and an empty line; the empty one must not reach the
    // title.
    QCOMPARE(m_chart->Title()->Text(), QStringList{"One"});
    memo->clear();
    // An empty memo gives a title without lines, not one with a single empty line.
    QCOMPARE(m_chart->Title()->Text(), QStringList());

    m_form->TitlesSheet->ChartTitleBox->click();
    QVERIFY(!m_chart->Title()->Visible());
    // The second activation must load the unchecked state from the chart and not fall back to a
    // checked box.
    Activate();
    QVERIFY(!m_form->TitlesSheet->ChartTitleBox->isChecked());
}

// The columns name the group, the item to click, the setting and the code expected in the chart.
// Item and code differ where the orders differ: for the title, Centre is item 1 with code 2 and
// Right is item 2 with code 1; for the marks' style the code is the item plus 1.
void TestChartOptions::RadioGroupsWriteTheirCodes_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("code");
    QTest::addRow("title Left") << "TitleAlignmentGroup" << 0 << "Title.Alignment" << 0;
    QTest::addRow("title Centre") << "TitleAlignmentGroup" << 1 << "Title.Alignment" << 2;
    QTest::addRow("title Right") << "TitleAlignmentGroup" << 2 << "Title.Alignment" << 1;
    QTest::addRow("legend Left") << "LegendPositionGroup" << 0 << "Legend.Alignment" << 0;
    QTest::addRow("legend Top") << "LegendPositionGroup" << 2 << "Legend.Alignment" << 2;
    QTest::addRow("legend Bottom") << "LegendPositionGroup" << 3 << "Legend.Alignment" << 3;
    QTest::addRow("border Dot") << "BorderStyleRadioGroup" << 2 << "Series.Pen.Style" << 2;
    QTest::addRow("border DashDotDot") << "BorderStyleRadioGroup" << 4 << "Series.Pen.Style" << 4;
    QTest::addRow("marks frame Dash")
        << "MarksBorderRadioGroup" << 1 << "Series.Marks.Frame.Style" << 1;
    QTest::addRow("marks Label") << "MarksStyleRadioGroup" << 1 << "Series.Marks.Style" << 2;
    QTest::addRow("marks Label and Percent")
        << "MarksStyleRadioGroup" << 2 << "Series.Marks.Style" << 3;
}

void TestChartOptions::RadioGroupsWriteTheirCodes()
{
    QFETCH(QString, group);
    QFETCH(int, item);
    QFETCH(QString, property);
    QFETCH(int, code);
    Activate();
    auto* radios = m_form->findChild<RadioGroup*>(group);
    QVERIFY(radios != nullptr);
    // Start elsewhere, so that the click is a change.
    const ChartTarget target{m_chart.get(), &Series()};
    // No item has the code 99, so the setting must change whichever item the row clicks. In "title
    // Centre" the loading has already checked that very item, and the click has to write its code
    // all the same.
    ChartPropertyNamed(property).Write(target, 99);
    const QVariantMap before = Snapshot(*m_chart);
    radios->Item(item)->click();
    QCOMPARE(ChartPropertyNamed(property).Read(target), QVariant(code));
    // The click may touch the one setting the group stands for and nothing else.
    QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList{property});

    // Clears the selection first, so that the item found afterwards can only come from the reload.
    // It covers the way back from code to item.
    radios->SetItemIndex(-1);
    Activate();
    QCOMPARE(radios->ItemIndex(), item);
}

// The frame is the exception to loading being a mere copy: an activation shows the frame again and
// writes that to the chart. On the results chart this changes nothing, because its frame is
// visible from the start.
void TestChartOptions::ShowFrameIsCheckedAtEveryActivation()
{
    Activate();
    m_form->LegendSheet->FrameVisibleBox->click();
    QVERIFY(!m_chart->Legend()->Frame()->Visible());
    Activate();
    QVERIFY(m_form->LegendSheet->FrameVisibleBox->isChecked());
    QVERIFY(m_chart->Legend()->Frame()->Visible());
    // Also when the chart hid the frame by itself.
    m_chart->Legend()->Frame()->SetVisible(false);
    Activate();
    QVERIFY(m_chart->Legend()->Frame()->Visible());
}

// "asked" says whether the warning is expected and "yes" whether the colour ends up applied. In
// the rows for top and bottom no question is scripted, so "yes" there just means that the new
// colour is used.
void TestChartOptions::PanelColourWarnsOnlyBesideTheLegend_data()
{
    QTest::addColumn<int>("legend");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::addRow("right, No") << laRight << true << false;
    QTest::addRow("right, Yes") << laRight << true << true;
    QTest::addRow("left, Yes") << laLeft << true << true;
    QTest::addRow("left, No") << laLeft << true << false;
    // Above or below the chart the legend cannot be obscured: applied unasked.
    QTest::addRow("top") << laTop << false << true;
    QTest::addRow("bottom") << laBottom << false << true;
}

void TestChartOptions::PanelColourWarnsOnlyBesideTheLegend()
{
    QFETCH(int, legend);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    // Set before the activation, so the dialog meets the alignment as it would in a chart the user
    // had changed earlier.
    m_chart->Legend()->SetAlignment(legend);
    Activate();
    m_prompts->AnswerColour(kTeal);
    // The answer is scripted only where the question is expected, so that no unused answer is left
    // in the script.
    if (asked)
        m_prompts->AnswerQuestion(yes);
    m_form->PanelSheet->PanelColourButton->click();

    // The colour dialog comes first and is preset with the panel's present colour; the warning
    // follows once a colour has been chosen.
    QCOMPARE(m_prompts->Asked().first().Colour, QColor(Qt::white));
    QCOMPARE(m_prompts->Asked().size(), asked ? 2 : 1);
    if (asked)
        QCOMPARE(m_prompts->Last().Text,
                 QString("Changing Panel Colour may obscure Legend. Continue?"));
    // After No, chart and swatch must both keep white; a swatch painted before the question would
    // show the rejected colour.
    const QColor expected = yes ? kTeal : QColor(Qt::white);
    QCOMPARE(m_chart->BackColor(), expected);
    QCOMPARE(m_form->PanelSheet->PanelShape->Colour(), expected);
    // The panel's colour is BackColor. Color is a separate setting with a button of its own and
    // must not follow.
    QCOMPARE(m_chart->Color(), QColor(Qt::white));

    // A cancelled colour dialog asks nothing more.
    m_prompts->ClearAsked();
    m_prompts->AnswerColour(std::nullopt);
    m_form->PanelSheet->PanelColourButton->click();
    // Holds for a legend at the side too: cancelling ends the action before the warning would come
    // up.
    QCOMPARE(m_prompts->Asked().size(), 1);
    QCOMPARE(m_chart->BackColor(), expected);
}

// These four buttons share one behaviour: the dialog is preset with the setting's own colour, and
// the result goes to the setting and to the swatch beside the button.
void TestChartOptions::ChartTabColourButtonsArePreset_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<QString>("property");
    QTest::addRow("background") << "BackColourButton"
                                << "BackColourShape"
                                << "Color";
    QTest::addRow("legend") << "LegendColourButton"
                            << "LegendShape"
                            << "Legend.Color";
    QTest::addRow("frame") << "FrameColourButton"
                           << "FrameShape"
                           << "Legend.Frame.Color";
    QTest::addRow("shadow") << "ShadowColourButton"
                            << "ShadowShape"
                            << "Legend.ShadowColor";
}

void TestChartOptions::ChartTabColourButtonsArePreset()
{
    QFETCH(QString, button);
    QFETCH(QString, swatch);
    QFETCH(QString, property);
    const ChartProperty& setting = ChartPropertyNamed(property);
    // The settings in the table belong to the chart, so the target needs no series.
    const ChartTarget target{m_chart.get(), nullptr};
    // Written before the activation, and different from the default, so that the preset seen later
    // must have come from the chart.
    setting.Write(target, kOrange);
    Activate();
    auto* shape = m_form->findChild<ColourSwatch*>(swatch);
    auto* push = m_form->findChild<QPushButton*>(button);
    QVERIFY(shape && push);

    const QVariantMap before = Snapshot(*m_chart);
    // An empty answer stands for Cancel. The preset is still checked, since the dialog was opened.
    m_prompts->AnswerColour(std::nullopt);
    push->click();
    QCOMPARE(m_prompts->Last().Colour, kOrange);
    QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList());

    m_prompts->AnswerColour(kTeal);
    push->click();
    QCOMPARE(setting.Read(target), QVariant(kTeal));
    QCOMPARE(shape->Colour(), kTeal);
    // Background Colour is the control's colour, not the back colour.
    QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList{property});
    // The panel's swatch belongs to BackColor and has to stay white, above all in the "background"
    // row, whose names are easily confused with it.
    QCOMPARE(m_form->PanelSheet->PanelShape->Colour(), QColor(Qt::white));
}

// The Series tab buttons do not preset the colour dialog; they open it with whatever it held last.
// The dialog is shared by all sheets, so the order of the clicks in this test matters.
void TestChartOptions::SeriesTabColourButtonsOpenWithTheLastColour()
{
    Activate();
    MarksPage& marks = *m_form->SeriesSheet->MarksSheet;
    // The colour dialog starts out black, not with the marks' colour.
    m_prompts->AnswerColour(kTeal);
    marks.MarksColourButton->click();
    QCOMPARE(m_prompts->Last().Colour, QColor(Qt::black));
    QCOMPARE(Series().Marks()->BackColor(), kTeal);
    QCOMPARE(marks.MarksShape->Colour(), kTeal);

    // The next one opens with the colour just chosen, on whichever sheet.
    m_prompts->AnswerColour(kOrange);
    m_form->SeriesSheet->FormatSheet->BorderColourButton->click();
    QCOMPARE(m_prompts->Last().Colour, kTeal);
    // The chosen colour goes to the border of the slices, although the dialog was last used for
    // the marks.
    QCOMPARE(Series().Pen()->Color(), kOrange);
    QCOMPARE(m_form->SeriesSheet->FormatSheet->BorderColourShape->Colour(), kOrange);

    // A Chart tab button presets the shared dialog; cancelled, that preset
    // is what the Series tab opens with next.
    m_prompts->AnswerColour(std::nullopt);
    // The legend is white, so this click leaves white in the dialog even though no colour is
    // chosen. That is the colour expected at the next button.
    m_form->LegendSheet->LegendColourButton->click();
    m_prompts->AnswerColour(std::nullopt);
    marks.ArrowColourButton->click();
    QCOMPARE(m_prompts->Last().Colour, QColor(Qt::white));
    // The cancelled dialog leaves the arrow with its dark grey from the results chart.
    QCOMPARE(Series().Marks()->Arrow()->Color(), QColor(64, 64, 64));

    m_prompts->AnswerColour(kTeal);
    marks.MarksBorderColourButton->click();
    QCOMPARE(Series().Marks()->Frame()->Color(), kTeal);
    QCOMPARE(marks.MarksBorderShape->Colour(), kTeal);
}

// Each row names a font button and the setting it edits; the marks' font belongs to the series and
// the other two to the chart.
void TestChartOptions::FontButtonsArePresetAndCancelChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("property");
    QTest::addRow("title") << "ChartTitleFontButton"
                           << "Title.Font";
    QTest::addRow("legend") << "LegendFontButton"
                            << "Legend.Font";
    QTest::addRow("marks") << "MarksFontButton"
                           << "Series.Marks.Font";
}

void TestChartOptions::FontButtonsArePresetAndCancelChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, property);
    Activate();
    const ChartTarget target{m_chart.get(), &Series()};
    // Read from the chart and compared with the font the dialog is opened with, so that a button
    // presetting a font from elsewhere is noticed.
    const QFont original = ChartPropertyNamed(property).Read(target).value<QFont>();
    auto* push = m_form->findChild<QPushButton*>(button);
    QVERIFY(push);

    m_prompts->AnswerFont(std::nullopt);
    push->click();
    QCOMPARE(m_prompts->Last().Font, original);
    QCOMPARE(ChartPropertyNamed(property).Read(target).value<QFont>(), original);

    const QVariantMap before = Snapshot(*m_chart);
    m_prompts->AnswerFont(SerifFont());
    push->click();
    QCOMPARE(ChartPropertyNamed(property).Read(target).value<QFont>(), SerifFont());
    QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList{property});
    // The title's memo is displayed in the title's font, so it has to follow at once and not just
    // at the next activation.
    if (property == "Title.Font")
        QCOMPARE(m_form->TitlesSheet->ChartTitleMemo->font(), SerifFont());
}

// The text is taken as a whole or not at all. A sign in front is accepted, as in "+4" and "-2",
// while an empty text, a leading blank, a lone sign, a fraction or a number beyond 32 bits such as
// 99999999999 is an error.
void TestChartOptions::NumberBoxesWriteTheirWholeText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written"); // -999: a conversion error, nothing written
    // A marker that no row uses as a real value, so it can share the column with the numbers to be
    // written.
    const int error = -999;
    QTest::addRow("frame width beyond the arrows") << "FrameWidthEdit"
                                                   << "Legend.Frame.Width"
                                                   << "250" << 250;
    QTest::addRow("frame width emptied") << "FrameWidthEdit"
                                         << "Legend.Frame.Width"
                                         << "" << error;
    QTest::addRow("shadow") << "ShadowEdit"
                            << "Legend.ShadowSize"
                            << "3" << 3;
    QTest::addRow("shadow of letters") << "ShadowEdit"
                                       << "Legend.ShadowSize"
                                       << "x" << error;
    QTest::addRow("border width negative") << "BorderWidthEdit"
                                           << "Series.Pen.Width"
                                           << "-2" << -2;
    QTest::addRow("marks frame, a fraction") << "MarksBorderEdit"
                                             << "Series.Marks.Frame.Width"
                                             << "1.5" << error;
    QTest::addRow("marks frame with a plus") << "MarksBorderEdit"
                                             << "Series.Marks.Frame.Width"
                                             << "+4" << 4;
    QTest::addRow("arrow length") << "ArrowLengthEdit"
                                  << "Series.Marks.ArrowLength"
                                  << "12" << 12;
    QTest::addRow("arrow length after a blank") << "ArrowLengthEdit"
                                                << "Series.Marks.ArrowLength"
                                                << " 12" << error;
    QTest::addRow("arrow length a lone sign") << "ArrowLengthEdit"
                                              << "Series.Marks.ArrowLength"
                                              << "-" << error;
    QTest::addRow("x radius beyond 32 bits") << "XRadiusEdit"
                                             << "Series.CustomXRadius"
                                             << "99999999999" << error;
    QTest::addRow("y radius") << "YRadiusEdit"
                              << "Series.CustomYRadius"
                              << "40" << 40;
}

void TestChartOptions::NumberBoxesWriteTheirWholeText()
{
    QFETCH(QString, box);
    QFETCH(QString, property);
    QFETCH(QString, text);
    QFETCH(int, written);
    Activate();
    QLineEdit* edit = nullptr;
    // The boxes are of two kinds: most are a NumberBox with an edit inside, while the arrow length
    // is a plain line edit. Looking for the NumberBox first gives the inner edit where there is
    // one.
    if (auto* number = m_form->findChild<NumberBox*>(box))
        edit = number->Edit();
    else
        edit = m_form->findChild<QLineEdit*>(box);
    QVERIFY(edit != nullptr);

    const QVariantMap before = Snapshot(*m_chart);
    // Has to be announced before the text is set, because the error is raised while setText() is
    // still running.
    if (written == -999)
        m_prompts->ExpectError();
    edit->setText(text);
    // The text stays as typed, also when it is rejected, so that the user can go on editing it.
    QCOMPARE(edit->text(), text);
    if (written == -999) {
        QCOMPARE(m_prompts->Last().Text, QString("'%1' is not a valid integer value").arg(text));
        QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList());
    } else {
        // Makes sure that the row proves something: if the chart already held the number, the
        // comparison below would succeed without any writing.
        QCOMPARE(before.value(property) == written, false);
        QCOMPARE(Snapshot(*m_chart).value(property), QVariant(written));
        QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList{property});
    }
}

// The limits apply to the arrows and not to typing. The frame's width box steps from 1 to 100 and
// the x radius box up to 260.
void TestChartOptions::ArrowsStepWithinTheirRange()
{
    Activate();
    NumberBox* width = m_form->LegendSheet->FrameWidthEdit;
    QSignalSpy clicks(width, &NumberBox::Clicked);
    // The width is 1 already, the lowest the arrows reach, so the text stays.
    width->DownButton()->click();
    QCOMPARE(width->Text(), QString("1"));
    width->UpButton()->click();
    QCOMPARE(width->Text(), QString("2"));
    QCOMPARE(m_chart->Legend()->Frame()->Width(), 2);
    // The Up key in the edit steps like the up button.
    QTest::keyClick(width->Edit(), Qt::Key_Up);
    QCOMPARE(m_chart->Legend()->Frame()->Width(), 3);
    // Three clicks are counted although the first changed nothing: the signal tells of the click,
    // also at the end of the range.
    QCOMPARE(clicks.count(), 3);

    // A typed number is the arrows' start, brought into their range.
    width->Edit()->setText("250");
    QCOMPARE(m_chart->Legend()->Frame()->Width(), 250);
    // From 250 the step up ends at the upper limit of 100; the result lies below the number that
    // was typed.
    width->UpButton()->click();
    QCOMPARE(width->Text(), QString("100"));
    QCOMPARE(m_chart->Legend()->Frame()->Width(), 100);

    // No number in the box: the arrows go on from their last position.
    m_prompts->ExpectError();
    width->Edit()->setText("");
    // The last position was 100, so the step down from the empty box gives 99.
    width->DownButton()->click();
    QCOMPARE(width->Text(), QString("99"));
    QCOMPARE(m_chart->Legend()->Frame()->Width(), 99);

    NumberBox* x = m_form->SeriesSheet->FormatSheet->XRadiusEdit;
    // One below the limit: the first click reaches 260 and the second has no further effect.
    x->SetText("259");
    x->UpButton()->click();
    x->UpButton()->click();
    QCOMPARE(Series().CustomXRadius(), 260);
}

// Pairs each box with its margin index, so that two boxes with exchanged margins would fail.
void TestChartOptions::MarginsAreWrittenOnlyByTheirArrows_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addRow("top") << "TopEdit" << kMarginTop;
    QTest::addRow("left") << "LeftEdit" << kMarginLeft;
    QTest::addRow("right") << "RightEdit" << kMarginRight;
    QTest::addRow("bottom") << "BottomEdit" << kMarginBottom;
}

void TestChartOptions::MarginsAreWrittenOnlyByTheirArrows()
{
    QFETCH(QString, box);
    QFETCH(int, index);
    // 7 is none of the margins the results chart starts with (3 and 4), so the box can show it
    // only by reading the right margin.
    m_chart->SetMargin(index, 7);
    Activate();
    auto* spin = m_form->findChild<QSpinBox*>(box);
    QVERIFY(spin);
    QCOMPARE(spin->value(), 7);

    const QVariantMap before = Snapshot(*m_chart);
    // Types into the spin box's inner editor. Neither the text nor the Enter key may write the
    // margin; only steps do.
    spin->findChild<QLineEdit*>()->setText("9");
    QTest::keyClick(spin, Qt::Key_Enter);
    QCOMPARE(Changed(before, Snapshot(*m_chart)), QStringList());

    // Puts the box back to the margin the chart still holds, so that the next step goes from 7 to
    // 8 and not from the typed 9.
    spin->setValue(7);
    spin->stepBy(1);
    QCOMPARE(m_chart->Margin(index), 8);
    QCOMPARE(Changed(before, Snapshot(*m_chart)).size(), 1);
    // The Down key counts as an arrow: two presses take the margin from 8 to 6.
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(m_chart->Margin(index), 6);
}

// Runs the same rules for both radii; the flag selects the box, the Auto box and the setting.
void TestChartOptions::RadiusBoxesKeepTheAutoRules_data()
{
    QTest::addColumn<bool>("x");
    QTest::addRow("x radius") << true;
    QTest::addRow("y radius") << false;
}

void TestChartOptions::RadiusBoxesKeepTheAutoRules()
{
    QFETCH(bool, x);
    Activate();
    FormatPage& format = *m_form->SeriesSheet->FormatSheet;
    NumberBox* edit = x ? format.XRadiusEdit : format.YRadiusEdit;
    QCheckBox* autoBox = x ? format.AutoXRadiusCheckBox : format.AutoYRadiusCheckBox;
    // Reads the radius from the chart each time it is called, so that the checks see the model and
    // not the control.
    auto radius = [&] { return x ? Series().CustomXRadius() : Series().CustomYRadius(); };

    // A number other than 0 in the box turns Auto off; clicking Auto puts 0 into both the box and
    // the chart.
    edit->SetText("120");
    QCOMPARE(radius(), 120);
    QVERIFY(!autoBox->isChecked());
    autoBox->click();
    QCOMPARE(radius(), 0);
    QCOMPARE(edit->Text(), QString("0"));
    QVERIFY(autoBox->isChecked());

    // Beyond the arrows' limit (260 and 200) as typed.
    edit->SetText("300");
    // 300 is beyond both limits, so it covers x and y alike.
    QCOMPARE(radius(), 300);
    QVERIFY(!autoBox->isChecked());
    // "00" is no radius, but not the automatic one either.
    edit->SetText("00");
    // The number is 0 in both cases, but Auto goes by the text, and "00" is not "0".
    QCOMPARE(radius(), 0);
    QVERIFY(!autoBox->isChecked());
    edit->SetText("0");
    QVERIFY(autoBox->isChecked());
    // Unchecking Auto changes nothing.
    autoBox->click();
    // The radius stays 0 while the box is unchecked, so the Auto box can show something the chart
    // does not store.
    QVERIFY(!autoBox->isChecked());
    QCOMPARE(radius(), 0);
    QCOMPARE(edit->Text(), QString("0"));

    // A bad text leaves radius and Auto box as they were.
    autoBox->click();
    m_prompts->ExpectError();
    // The empty text is reported as an error before the Auto box is looked at; otherwise it would
    // be unchecked here, as the text is not "0".
    edit->SetText("");
    QCOMPARE(radius(), 0);
    QVERIFY(autoBox->isChecked());
    // Loading from a radius of the chart checks Auto from the text it shows.
    (x ? Series().SetCustomXRadius(55) : Series().SetCustomYRadius(55));
    // The change above was made in the chart directly. The box and the Auto state follow at this
    // activation.
    Activate();
    QCOMPARE(edit->Text(), QString("55"));
    QVERIFY(!autoBox->isChecked());
}

void TestChartOptions::SeriesTitleFollowsInTheSeriesBox()
{
    PieSeries* second = m_chart->AddSeries();
    second->SetTitle("Classical");
    Activate();
    SeriesPage& page = *m_form->SeriesSheet;
    QCOMPARE(page.SeriesComboBox->count(), 2);
    // setCurrentIndex() does not emit activated(), which Qt sends for a choice by the user, so the
    // signal is emitted by hand.
    page.SeriesComboBox->setCurrentIndex(1);
    Q_EMIT page.SeriesComboBox->activated(1);
    QCOMPARE(m_form->CurrentSeries(), second);
    QCOMPARE(page.GeneralSheet->SeriesTitleEdit->text(), QString("Classical"));

    QLineEdit* title = page.GeneralSheet->SeriesTitleEdit;
    // The keys below go to the edit, with the cursor at the end and nothing selected, so that they
    // append to the title.
    title->setFocus();
    title->end(false);
    QStringList shown;
    const QString typed = " Cu";
    // Key by key, because each one writes the title and refreshes the series box. Setting the text
    // in one go would not show a refresh that disturbs typing.
    for (const QChar c : typed) {
        QTest::keyClick(title, c.toLatin1());
        shown << page.SeriesComboBox->itemText(1);
        // Refilling the box must not fall back to the first series; the next key would then rename
        // the wrong one.
        QCOMPARE(page.SeriesComboBox->currentIndex(), 1);
    }
    QCOMPARE(shown, (QStringList{"Classical ", "Classical C", "Classical Cu"}));
    QCOMPARE(second->Title(), QString("Classical Cu"));
    // The first series is not the current one and must keep its title.
    QCOMPARE(Series().Title(), QString("Robust Analysis of Variance"));
    // The reload of each keystroke leaves the cursor where the user types.
    title->setCursorPosition(0);
    // Typing at the front shows a cursor that jumps: a plain setText() during the reload would
    // leave it at the end, whereas it should stand after the X, at 1.
    QTest::keyClick(title, 'X');
    QCOMPARE(second->Title(), QString("XClassical Cu"));
    QCOMPARE(title->cursorPosition(), 1);
}

// Dark 3D has a meaning just in a three-dimensional chart. Its box is disabled without 3D, but the
// setting is kept and not cleared, so it comes back when 3D is switched on again.
void TestChartOptions::ThreeDimensionsGreysDarkThreeD()
{
    Activate();
    FormatPage& format = *m_form->SeriesSheet->FormatSheet;
    format.D3CheckBox->click();
    QVERIFY(!m_chart->View3D());
    QVERIFY(!format.Dark3DCheckBox->isEnabled());
    QVERIFY(Series().Dark3D());
    // The disabled state has to be derived from the chart at the activation too, not just in the
    // handler of the 3D box.
    Activate();
    QVERIFY(!format.D3CheckBox->isChecked());
    QVERIFY(!format.Dark3DCheckBox->isEnabled());
    QVERIFY(format.Dark3DCheckBox->isChecked());

    format.D3CheckBox->click();
    QVERIFY(m_chart->View3D());
    QVERIFY(format.Dark3DCheckBox->isEnabled());
    // Enabled again, the box writes its own setting.
    format.Dark3DCheckBox->click();
    QVERIFY(!Series().Dark3D());
}

void TestChartOptions::StylesWithoutAnItemAreShownNotWritten()
{
    // These three values have no radio button of their own. The dialog shows the nearest thing it
    // has, the last item of the group, and must not write that item's code while loading.
    Series().Pen()->SetStyle(7);
    Series().Marks()->Frame()->SetStyle(psClear);
    Series().Marks()->SetStyle(smsValue);
    Activate();
    QCOMPARE(m_form->SeriesSheet->FormatSheet->BorderStyleRadioGroup->ItemIndex(), 4);
    QCOMPARE(m_form->SeriesSheet->MarksSheet->MarksBorderRadioGroup->ItemIndex(), 4);
    QCOMPARE(m_form->SeriesSheet->MarksSheet->MarksStyleRadioGroup->ItemIndex(), 2);
    // If loading had passed through the click handler, the style would now be 4 and the two marks
    // settings would have changed likewise.
    QCOMPARE(Series().Pen()->Style(), 7);
    QCOMPARE(Series().Marks()->Frame()->Style(), psClear);
    QCOMPARE(Series().Marks()->Style(), smsValue);

    // Picked by the user, the shown item writes its own code.
    m_form->SeriesSheet->FormatSheet->BorderStyleRadioGroup->Item(4)->click();
    // The item was already checked, so the click does not move the selection, but it still
    // replaces 7 by the item's code.
    QCOMPARE(Series().Pen()->Style(), psDashDotDot);
}

// The two inner tab rows behave differently: the one for the chart remembers its last sheet, while
// the one for the series goes back to General each time its tab is shown. The form needs neither a
// chart load nor a visible window for this.
void TestChartOptions::TabsOpenWhereDesigned()
{
    QCOMPARE(m_form->ChartPageControl->currentWidget(), m_form->ChartSheet);
    QCOMPARE(m_form->Chart2PageControl->currentWidget(), m_form->TitlesSheet);
    SeriesPage& series = *m_form->SeriesSheet;
    m_form->Chart2PageControl->setCurrentWidget(m_form->LegendSheet);
    m_form->ChartPageControl->setCurrentWidget(&series);
    QCOMPARE(series.Series2PageControl->currentWidget(), series.GeneralSheet);
    // Leaves the Series tab on Marks, so that the return to General further down is a change.
    series.Series2PageControl->setCurrentWidget(series.MarksSheet);
    m_form->ChartPageControl->setCurrentWidget(m_form->ChartSheet);
    QCOMPARE(m_form->Chart2PageControl->currentWidget(), m_form->LegendSheet);
    m_form->ChartPageControl->setCurrentWidget(&series);
    QCOMPARE(series.Series2PageControl->currentWidget(), series.GeneralSheet);
}

void TestChartOptions::SheetsRepaintTheirSwatchesWhenShown()
{
    // The form is really shown here, because the swatches are refreshed by the sheets' own show
    // events.
    m_form->show();
    Activate();
    // The chart is changed behind the dialog after it was loaded, so the swatches hold old colours
    // until their sheets are shown.
    m_chart->SetBackColor(kTeal);
    m_chart->Legend()->SetColor(kOrange);
    m_chart->Legend()->Frame()->SetColor(kTeal);
    m_chart->Legend()->SetShadowColor(kOrange);
    m_form->Chart2PageControl->setCurrentWidget(m_form->PanelSheet);
    QCOMPARE(m_form->PanelSheet->PanelShape->Colour(), kTeal);
    m_form->Chart2PageControl->setCurrentWidget(m_form->LegendSheet);
    QCOMPARE(m_form->LegendSheet->LegendShape->Colour(), kOrange);
    QCOMPARE(m_form->LegendSheet->FrameShape->Colour(), kTeal);
    QCOMPARE(m_form->LegendSheet->ShadowShape->Colour(), kOrange);
    m_form->hide();
}

// Covers two states in which the dialog has nothing to edit: a chart without series and a chart
// that was destroyed while the dialog was open. In both, the controls can still be used and must
// do nothing.
void TestChartOptions::WithoutASeriesTheSeriesTabDoesNothing()
{
    PieChart empty;
    TPieChartOptionsForm form(*m_prompts, &empty);
    form.FormActivate();
    QCOMPARE(form.SeriesSheet->SeriesComboBox->count(), 0);
    QVERIFY(form.CurrentSeries() == nullptr);
    const QVariantMap before = Snapshot(empty);
    // One control of each kind on the Series tab: a check box, a number box, a colour button and
    // the title edit.
    form.SeriesSheet->FormatSheet->CircledCheckBox->click();
    // With a series this text would be reported as an error. Without one it must pass in silence,
    // as the check of the prompts below shows.
    form.SeriesSheet->FormatSheet->XRadiusEdit->SetText("x");
    form.SeriesSheet->MarksSheet->MarksColourButton->click();
    form.SeriesSheet->GeneralSheet->SeriesTitleEdit->setText("Renamed");
    QCOMPARE(Changed(before, Snapshot(empty)), QStringList());
    QVERIFY(m_prompts->Asked().isEmpty());

    // Gone chart: the dialog reads and writes nothing.
    auto doomed = MakeResultsChart(kWorkedExample);
    TPieChartOptionsForm orphan(*m_prompts, doomed.get());
    orphan.FormActivate();
    // The dialog does not own the chart, so it has to notice that the chart is gone; a kept plain
    // pointer would dangle from here on.
    doomed.reset();
    orphan.FormActivate();
    orphan.TitlesSheet->ChartTitleMemo->setPlainText("x");
    // Not even the colour dialog may open, as there would be no colour to preset and nothing to
    // write to.
    orphan.LegendSheet->LegendColourButton->click();
    QVERIFY(m_prompts->Asked().isEmpty());
}

// The dialog reloads when the user comes back from another window, but not when the focus returns
// from something the dialog opened itself. The hidden legend frame serves as the marker: a reload
// would check its box again and show the frame.
void TestChartOptions::OnlyTheUsersReturnReloads()
{
    // Declared before the form, which refers to it, and used in place of m_prompts because the
    // windows have to take the focus for real.
    FocusTakingPrompts prompts;
    QWidget mainWindow;
    // A second window of the application, for the user to go to and come back from.
    mainWindow.show();
    TPieChartOptionsForm form(prompts, m_chart.get());

    // Shown and made active, it loads itself.
    form.show();
    // Activate() is not called in this test; the window's own activation does the loading.
    QVERIFY(ComeBackTo(form));
    QCOMPARE(form.CurrentSeries(), &Series());
    form.LegendSheet->FrameVisibleBox->click();
    QVERIFY(!m_chart->Legend()->Frame()->Visible());

    // The focus back from a colour dialog the user cancelled: no reload, so
    // the frame stays as the user set it.
    prompts.AnswerColour(std::nullopt);
    form.LegendSheet->FrameColourButton->click();
    QVERIFY(ComeBackTo(form));
    QVERIFY(!form.LegendSheet->FrameVisibleBox->isChecked());
    QVERIFY(!m_chart->Legend()->Frame()->Visible());

    // Nor from an error message, which would drop what is being typed.
    prompts.ExpectError();
    // A reload would replace the text by the radius in the chart, so the wrong text still in the
    // box proves that none took place.
    form.SeriesSheet->FormatSheet->XRadiusEdit->SetText("12x");
    QVERIFY(ComeBackTo(form));
    QCOMPARE(form.SeriesSheet->FormatSheet->XRadiusEdit->Text(), QString("12x"));

    // Nor from a menu popped up in the dialog.
    QMenu menu(&form);
    menu.addAction("Paste");
    // popup() returns at once, unlike exec(), so the test can hide the menu itself.
    menu.popup(form.mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.hide();
    QVERIFY(ComeBackTo(form));
    QVERIFY(!form.LegendSheet->FrameVisibleBox->isChecked());

    // Back from the main window it reloads.
    QVERIFY(ComeBackTo(mainWindow));
    // Leaving the dialog changes nothing yet; the reload comes with the return.
    QVERIFY(!form.LegendSheet->FrameVisibleBox->isChecked());
    QVERIFY(ComeBackTo(form));
    QVERIFY(form.LegendSheet->FrameVisibleBox->isChecked());
    QVERIFY(m_chart->Legend()->Frame()->Visible());
    // The wrong text was never written, so the reload brings back the 0 that the chart still
    // holds.
    QCOMPARE(form.SeriesSheet->FormatSheet->XRadiusEdit->Text(), QString("0"));
    // cleanup() looks at m_prompts only, so these local prompts are checked here.
    QVERIFY2(prompts.Problems().isEmpty(), qPrintable(prompts.Problems().join(u'\n')));
}

// Runs through the table of chart settings and demands that each is either edited by a control or
// listed as left alone. For an edited one it checks both ways, control to chart and chart to
// control, on a chart and a form of its own.
void TestChartOptions::PropertyTableThroughTheControls()
{
    // How the user sets each setting the dialog edits, and where the dialog
    // shows it; `shown` is empty for a setting that no control shows.
    struct Binding
    {
        // Works the control as a user would, after scripting the answers it needs, and returns the
        // value that the chart should now hold.
        std::function<QVariant(TPieChartOptionsForm&, ScriptedPrompts&)> Edit;
        // Returns the value as the control displays it, converted to the form in which the setting
        // stores it.
        std::function<QVariant(TPieChartOptionsForm&)> Shown;
    };
    using Form = TPieChartOptionsForm;
    using Asked = ScriptedPrompts;
    // The helpers below build a binding from the controls' object names. The lambdas copy the
    // pointers to the names, which are string literals and outlive them.
    auto colourButton = [](const char* button, const char* swatch) {
        return Binding{
            [=](Form& f, Asked& p) {
                p.AnswerColour(kTeal);
                f.findChild<QPushButton*>(button)->click();
                return QVariant(kTeal);
            },
            [=](Form& f) { return QVariant(f.findChild<ColourSwatch*>(swatch)->Colour()); }};
    };
    // No control is bound as showing the font, so the second function is empty and the way back is
    // skipped.
    auto fontButton = [](const char* button) {
        return Binding{[=](Form& f, Asked& p) {
                           p.AnswerFont(SerifFont());
                           f.findChild<QPushButton*>(button)->click();
                           return QVariant(SerifFont());
                       },
                       {}};
    };
    // The expected value is the state after the click, the opposite of what was loaded, so the
    // edit is a change from either state.
    auto checkBox = [](const char* box) {
        return Binding{
            [=](Form& f, Asked&) {
                auto* check = f.findChild<QCheckBox*>(box);
                check->click();
                return QVariant(check->isChecked());
            },
            [=](Form& f) { return QVariant(f.findChild<QCheckBox*>(box)->isChecked()); }};
    };
    auto numberBox = [](const char* box) {
        return Binding{
            [=](Form& f, Asked&) {
                // 42 differs from the values the results chart has in these settings, which the
                // check for an edit without effect relies on.
                f.findChild<NumberBox*>(box)->SetText("42");
                return QVariant(42);
            },
            [=](Form& f) { return QVariant(f.findChild<NumberBox*>(box)->Text().toInt()); }};
    };
    // `codeOfItem` turns the selected item back into the chart's code. The closure keeps a copy of
    // it, so the binding does not depend on the argument's lifetime.
    auto radioGroup = [](const char* group, int item, int code,
                         const std::function<int(int)>& codeOfItem) {
        return Binding{[=](Form& f, Asked&) {
                           f.findChild<RadioGroup*>(group)->Item(item)->click();
                           return QVariant(code);
                       },
                       [=](Form& f) {
                           return QVariant(
                               codeOfItem(f.findChild<RadioGroup*>(group)->ItemIndex()));
                       }};
    };
    auto margin = [](const char* box) {
        return Binding{[=](Form& f, Asked&) {
                           auto* spin = f.findChild<QSpinBox*>(box);
                           // Steps and not a typed value, since margins are written by the arrows
                           // alone. From 3 this gives 8, from 4 it gives 9.
                           spin->stepBy(5);
                           return QVariant(spin->value());
                       },
                       [=](Form& f) { return QVariant(f.findChild<QSpinBox*>(box)->value()); }};
    };
    // The title's items in their order on the sheet. Without a selection the index is -1 and so is
    // the result, which matches no alignment.
    const std::function<int(int)> titleCode = [](int item) {
        const int codes[] = {taLeftJustify, taCenter, taRightJustify};
        return item >= 0 && item < 3 ? codes[item] : -1;
    };
    const std::function<int(int)> sameCode = [](int item) { return item; };
    // The marks' styles start one code above the item, so item 1 is smsLabel with code 2.
    const std::function<int(int)> marksCode = [](int item) { return item + 1; };

    // Keyed by the setting's name in the property table. A key that is not in that table would go
    // unnoticed, because the loop below walks the table and not this map.
    const std::map<QString, Binding> bindings{
        {"Title.Text",
         {[](Form& f, Asked&) {
              f.TitlesSheet->ChartTitleMemo->setPlainText("a\nb");
              return QVariant(QStringList{"a", "b"});
          },
          [](Form& f) { return QVariant(f.TitlesSheet->MemoLines()); }}},
        {"Title.Font",
         {fontButton("ChartTitleFontButton").Edit,
          [](Form& f) { return QVariant(f.TitlesSheet->ChartTitleMemo->font()); }}},
        {"Title.Visible", checkBox("ChartTitleBox")},
        {"Title.Alignment", radioGroup("TitleAlignmentGroup", 0, taLeftJustify, titleCode)},
        {"BackColor",
         {[](Form& f, Asked& p) {
              p.AnswerColour(kTeal);
              // The legend of the results chart stands at the right, so the panel's colour brings
              // up the warning, and an answer has to be ready for it.
              p.AnswerQuestion(true);
              f.PanelSheet->PanelColourButton->click();
              return QVariant(kTeal);
          },
          [](Form& f) { return QVariant(f.PanelSheet->PanelShape->Colour()); }}},
        {"Color", colourButton("BackColourButton", "BackColourShape")},
        {"Margin.Left", margin("LeftEdit")},
        {"Margin.Top", margin("TopEdit")},
        {"Margin.Right", margin("RightEdit")},
        {"Margin.Bottom", margin("BottomEdit")},
        {"Legend.Visible", checkBox("LegendVisibleBox")},
        {"Legend.Color", colourButton("LegendColourButton", "LegendShape")},
        {"Legend.Font", fontButton("LegendFontButton")},
        {"Legend.Alignment", radioGroup("LegendPositionGroup", 3, laBottom, sameCode)},
        {"Legend.Frame.Visible", {checkBox("FrameVisibleBox").Edit, {}}},
        {"Legend.Frame.Color", colourButton("FrameColourButton", "FrameShape")},
        {"Legend.Frame.Width", {numberBox("FrameWidthEdit").Edit, {}}},
        {"Legend.ShadowSize", {numberBox("ShadowEdit").Edit, {}}},
        {"Legend.ShadowColor", colourButton("ShadowColourButton", "ShadowShape")},
        {"View3D", checkBox("D3CheckBox")},
        {"Series.Title",
         {[](Form& f, Asked&) {
              f.SeriesSheet->GeneralSheet->SeriesTitleEdit->setText("Copper");
              return QVariant(QString("Copper"));
          },
          [](Form& f) { return QVariant(f.SeriesSheet->SeriesComboBox->currentText()); }}},
        {"Series.Active", checkBox("SeriesVisibleBox")},
        {"Series.ShowInLegend", checkBox("SeriesLegendBox")},
        {"Series.Circled", checkBox("CircledCheckBox")},
        {"Series.Dark3D", checkBox("Dark3DCheckBox")},
        {"Series.CustomXRadius", numberBox("XRadiusEdit")},
        {"Series.CustomYRadius", numberBox("YRadiusEdit")},
        {"Series.Pen.Visible", checkBox("BorderVisibleCheckBox")},
        {"Series.Pen.Width", numberBox("BorderWidthEdit")},
        {"Series.Pen.Color", colourButton("BorderColourButton", "BorderColourShape")},
        {"Series.Pen.Style", radioGroup("BorderStyleRadioGroup", 3, psDashDot, sameCode)},
        {"Series.Marks.Visible", checkBox("MarksVisibleCheckBox")},
        {"Series.Marks.BackColor", colourButton("MarksColourButton", "MarksShape")},
        {"Series.Marks.Font", fontButton("MarksFontButton")},
        {"Series.Marks.Style", radioGroup("MarksStyleRadioGroup", 1, smsLabel, marksCode)},
        {"Series.Marks.Frame.Visible", checkBox("MarksBorderCheckBox")},
        {"Series.Marks.Frame.Width", numberBox("MarksBorderEdit")},
        {"Series.Marks.Frame.Color", colourButton("MarksBorderColourButton", "MarksBorderShape")},
        {"Series.Marks.Frame.Style", radioGroup("MarksBorderRadioGroup", 2, psDot, sameCode)},
        {"Series.Marks.Arrow.Color", colourButton("ArrowColourButton", "ArrowShape")},
        {"Series.Marks.ArrowLength",
         {[](Form& f, Asked&) {
              f.SeriesSheet->MarksSheet->ArrowLengthEdit->setText("42");
              return QVariant(42);
          },
          [](Form& f) {
              return QVariant(f.SeriesSheet->MarksSheet->ArrowLengthEdit->text().toInt());
          }}},
    };
    // The settings the dialog leaves alone; every other one has a control.
    const QSet<QString> notEdited{"Title.FontColor",
                                  "Frame.Visible",
                                  "Frame.Width",
                                  "Frame.Color",
                                  "Frame.Style",
                                  "Elevation",
                                  "Rotation",
                                  "Zoom",
                                  "Orthogonal",
                                  "Perspective",
                                  "Chart3DPercent",
                                  "AxisVisible",
                                  "View3DWalls",
                                  "NumberLocale",
                                  "Legend.FontColor",
                                  "Legend.Frame.Style",
                                  "Legend.HorizMargin",
                                  "Legend.ResizeChart",
                                  "Series.CircleBackColor",
                                  "Series.OtherSliceLabel",
                                  "Series.OtherSliceValue",
                                  "Series.Name",
                                  "Series.ValuesMultiplier",
                                  "Series.Sorted",
                                  "Series.Marks.FontColor",
                                  "Series.Marks.Arrow.Visible",
                                  "Series.Marks.Arrow.Width",
                                  "Series.Marks.Arrow.Style"};

    for (const ChartProperty& property : ChartProperties()) {
        const QString name = property.Name();
        const auto found = bindings.find(name);
        // The two conditions must differ: a setting in neither list fails, and so does one in
        // both. A setting added to the table therefore fails here until it is put into one of
        // them.
        QVERIFY2((found != bindings.end()) != notEdited.contains(name),
                 qPrintable(name + " is neither bound to a control nor listed as not edited"));
        if (found == bindings.end())
            continue;
        const Binding& binding = found->second;

        // Through the control into the chart, and into that setting alone.
        ScriptedPrompts prompts;
        // New for each setting, so that an edit cannot hide or cause a change seen under a later
        // name. The form is declared after the chart and the prompts and goes before them.
        auto chart = MakeResultsChart(kWorkedExample);
        Form form(prompts, chart.get());
        form.FormActivate();
        const ChartTarget target{chart.get(), chart->Series(0)};
        const QVariantMap before = Snapshot(*chart);
        const QVariant expected = binding.Edit(form, prompts);
        // Without this, a control that does nothing would pass whenever the chart already held the
        // expected value.
        QVERIFY2(expected != before.value(name), qPrintable(name + ": the edit changes nothing"));
        QVERIFY2(property.Read(target) == expected, qPrintable(name + " was not written"));
        // Also catches a control that writes the right setting and a second one with it.
        QVERIFY2(Changed(before, Snapshot(*chart)) == QStringList{name},
                 qPrintable(name + " changed " + Changed(before, Snapshot(*chart)).join(", ")));
        QVERIFY2(prompts.Problems().isEmpty(), qPrintable(prompts.Problems().join(u'\n')));

        // From the chart into the control at the next activation.
        if (!binding.Shown)
            continue;
        // The control now shows the edited value while the chart holds the old one again, so the
        // check below passes only if the activation really reads the chart.
        property.Write(target, before.value(name));
        form.FormActivate();
        // The swatches on these sheets are refreshed when the sheet is shown. The form is not
        // visible here, so the handlers are called directly.
        form.PanelSheet->PanelSheetShow();
        form.LegendSheet->LegendSheetShow();
        QVERIFY2(binding.Shown(form) == before.value(name),
                 qPrintable(name + " is not shown as the chart holds it"));
    }
}

// Walks through the six sheets and measures the controls in the laid out window. If
// TULVE_SCREENSHOT_DIR is set, it also saves a picture of each sheet there.
void TestChartOptions::SheetsShowEveryControlWhole()
{
    // Every sheet in turn, as the user sees it: each control wide and tall
    // enough for its text, inside the sheet, overlapping no neighbour.
    // In the main window's font, which the dialog takes from its parent.
    const QString shots = qEnvironmentVariable("TULVE_SCREENSHOT_DIR");
    QWidget window;
    QFont windowFont;
    windowFont.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
    // A size in pixels keeps the texts' widths independent of the screen's resolution, so designed
    // positions and text widths are compared on the same footing.
    windowFont.setPixelSize(11);
    window.setFont(windowFont);
    // Declared after its parent, so destroyed before it.
    auto form = std::make_unique<TPieChartOptionsForm>(*m_prompts, m_chart.get(), &window);
    form->show();
    form->FormActivate();
    // `Tab` is the page of the outer tab row to open and `Page` the sheet inside it that is
    // measured.
    struct Sheet
    {
        QWidget* Tab;
        QWidget* Page;
    };
    SeriesPage* series = form->SeriesSheet;
    const Sheet sheets[] = {
        {form->ChartSheet, form->TitlesSheet}, {form->ChartSheet, form->PanelSheet},
        {form->ChartSheet, form->LegendSheet}, {series, series->GeneralSheet},
        {series, series->FormatSheet},         {series, series->MarksSheet}};
    for (const Sheet& sheet : sheets) {
        form->ChartPageControl->setCurrentWidget(sheet.Tab);
        // A QTabWidget keeps its pages in a stacked widget, so the page's parent is that stack and
        // the parent's parent is the tab widget.
        qobject_cast<QTabWidget*>(sheet.Page->parentWidget()->parentWidget())
            ->setCurrentWidget(sheet.Page);
        // Lets the pending layout and show events run; before that, the sizes could be those of a
        // sheet not yet laid out.
        QCoreApplication::processEvents();
        const QString name = sheet.Page->objectName();
        const QRect page = sheet.Page->rect();
        // The dialog's own controls: those with designed names, not Qt's parts.
        QList<QWidget*> widgets;
        for (QWidget* widget : sheet.Page->findChildren<QWidget*>())
            if (widget->isVisibleTo(sheet.Page) && !widget->objectName().isEmpty() &&
                !widget->objectName().startsWith("qt_"))
                widgets << widget;
        // An empty list would pass the loops below without checking anything.
        QVERIFY(widgets.size() > 3);
        for (QWidget* widget : widgets) {
            const QString where = name + "/" + widget->objectName();
            // A control may sit in a group box, and its own position is then relative to that box;
            // mapTo() brings it into the sheet's coordinates.
            const QRect inPage(widget->mapTo(sheet.Page, QPoint(0, 0)), widget->size());
            QVERIFY2(page.contains(inPage), qPrintable(where + " is cut off by the sheet"));
            // A widget without a hint returns an invalid size of -1 by -1, which any size
            // satisfies.
            const QSize hint = widget->minimumSizeHint();
            QVERIFY2(widget->width() >= hint.width() && widget->height() >= hint.height(),
                     qPrintable(where + " is smaller than its text needs"));
            for (QWidget* other : widgets) {
                // Compares siblings only: geometry() is relative to the parent, so rectangles of
                // different parents cannot be compared, and a group box naturally contains its
                // children.
                if (other == widget || other->objectName().isEmpty() ||
                    !other->isVisibleTo(sheet.Page) ||
                    other->parentWidget() != widget->parentWidget())
                    continue;
                // Controls that merely touch pass, because intersects() needs at least one shared
                // pixel.
                QVERIFY2(!widget->geometry().intersects(other->geometry()),
                         qPrintable(where + " overlaps " + other->objectName()));
            }
        }
        // Group titles and tab captions are painted, not widgets: their boxes
        // must be at least as wide as they ask for.
        for (QWidget* box : sheet.Page->findChildren<QGroupBox*>())
            QVERIFY2(box->width() >= box->minimumSizeHint().width(),
                     qPrintable(name + "/" + box->objectName() + " cuts its title"));
        if (!shots.isEmpty()) {
            // Puts the scale into the file name, so that runs at different scales do not overwrite
            // each other's pictures; without the variable it is 1.
            const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
            QVERIFY(form->grab().save(
                QDir(shots).filePath(QString("chart-options-%1-x%2.png").arg(name, scale))));
        }
    }
    form->hide();
}

// The tests build real widgets, which need a QApplication; this macro creates it and runs the
// slots in the order of their declaration.
QTEST_MAIN(TestChartOptions)
#include "tst_ChartOptions.moc"
