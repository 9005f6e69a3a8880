/*
 * Keeps the series box and the three sheets below it on the same series. A pick in the box sets
 * the context's current series and then reloads the sheets. A title edit comes back from the
 * General sheet through a callback, which refills the box, restores the picked entry and runs the
 * same path as a pick. A box index is used directly as the chart's series index, so the box has to
 * be filled in the chart's order.
 */
#include "chartoptions/SeriesPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chartoptions/FormatPage.h"
#include "chartoptions/GeneralPage.h"
#include "chartoptions/MarksPage.h"

namespace tulve {

SeriesPage::SeriesPage(ChartOptionsContext& context, QWidget* parent) : OptionsPage(context, parent)
{
    setObjectName(QStringLiteral("SeriesSheet"));
    SeriesLabel = new QLabel(QStringLiteral("Series"), this);
    SeriesLabel->setObjectName(QStringLiteral("SeriesLabel"));
    SeriesComboBox = new QComboBox(this);
    SeriesComboBox->setObjectName(QStringLiteral("SeriesComboBox"));
    SeriesComboBox->setEditable(true);
    SeriesComboBox->setInsertPolicy(QComboBox::NoInsert);
    SeriesComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SeriesComboBox->setMinimumContentsLength(24);
    SeriesLabel->setBuddy(SeriesComboBox);

    Series2PageControl = new QTabWidget(this);
    Series2PageControl->setObjectName(QStringLiteral("Series2PageControl"));
    GeneralSheet = new GeneralPage(
        context, [this] { SeriesTitleChanged(); }, Series2PageControl);
    FormatSheet = new FormatPage(context, Series2PageControl);
    MarksSheet = new MarksPage(context, Series2PageControl);
    Series2PageControl->addTab(GeneralSheet, QStringLiteral("General"));
    Series2PageControl->addTab(FormatSheet, QStringLiteral("Format"));
    Series2PageControl->addTab(MarksSheet, QStringLiteral("Marks"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->addWidget(SeriesLabel, 0, 0);
    layout->addWidget(SeriesComboBox, 0, 1, Qt::AlignLeft);
    layout->addWidget(Series2PageControl, 1, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);

    // Qt emits activated for the user's picks only, so the setCurrentIndex calls in this class do
    // not lead back into the handler.
    On(SeriesComboBox, &QComboBox::activated, this, &SeriesPage::SeriesComboBoxChange);
}

void SeriesPage::FillSeriesBox()
{
    const ChartOptionsContext::LoadScope loading(Context());
    SeriesComboBox->clear();
    const PieChart* chart = Context().Chart();
    if (chart == nullptr)
        return;
    for (int index = 0; index < chart->SeriesCount(); ++index)
        SeriesComboBox->addItem(chart->Series(index)->Title());
    // Qt selects the first entry added to an empty box by itself, so the selection has to be
    // cleared after the filling, not before.
    SeriesComboBox->setCurrentIndex(-1);
}

void SeriesPage::ShowGeneralSheet()
{
    Series2PageControl->setCurrentWidget(GeneralSheet);
}

void SeriesPage::SeriesComboBoxChange()
{
    PieChart* chart = Context().Chart();
    const int index = SeriesComboBox->currentIndex();
    if (chart == nullptr || index < 0 || index >= chart->SeriesCount())
        return;
    // The sheets load from the context's current series, so it has to be set before any of them
    // loads.
    Context().SetCurrentSeries(chart->Series(index));
    GeneralSheet->Load();
    FormatSheet->Load();
    MarksSheet->Load();
}

void SeriesPage::SeriesTitleChanged()
{
    // Read before the refill, which leaves nothing picked: with entry 1 picked, the box goes from
    // 1 to -1 and back to 1.
    const int index = SeriesComboBox->currentIndex();
    FillSeriesBox();
    {
        const ChartOptionsContext::LoadScope loading(Context());
        SeriesComboBox->setCurrentIndex(index);
    }
    SeriesComboBoxChange();
}

} // namespace tulve
