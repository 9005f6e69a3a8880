#pragma once

#include "chartoptions/OptionsPage.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace tulve {

class FormatPage;
class GeneralPage;
class MarksPage;

// The "Series" tab: the series box listing the chart's series by title, and
// the "General", "Format" and "Marks" sheets of the series picked in it.
//
// SeriesComboBoxChange makes the picked series the current series and loads
// the three sheets from it; with no entry picked it does nothing. Each change
// of the series title refills the series box, so its entry shows the new
// title, keeps the same entry picked and loads the sheets again. Typing over
// the box's text picks nothing; a series is picked from its list.
class SeriesPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit SeriesPage(ChartOptionsContext& context, QWidget* parent = nullptr);

    // Lists the chart's series titles in the chart's order, picking none.
    void FillSeriesBox();
    void ShowGeneralSheet();

    QLabel* SeriesLabel = nullptr;
    QComboBox* SeriesComboBox = nullptr;
    QTabWidget* Series2PageControl = nullptr;
    GeneralPage* GeneralSheet = nullptr;
    FormatPage* FormatSheet = nullptr;
    MarksPage* MarksSheet = nullptr;

public Q_SLOTS:
    void SeriesComboBoxChange();

private:
    void SeriesTitleChanged();
};

} // namespace tulve
