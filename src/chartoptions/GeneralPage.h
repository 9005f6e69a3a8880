#pragma once

#include <functional>

#include "chartoptions/OptionsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tulve {

// The "General" sheet of the Series tab: the current series' title, whether
// it is shown and whether it is listed in the legend. After each change of
// the title, SeriesTitleEditChange runs the callback it is given (the Series
// tab refills its series box there); Load sets the three controls.
class GeneralPage : public OptionsPage
{
    Q_OBJECT

public:
    GeneralPage(ChartOptionsContext& context, std::function<void()> titleChanged,
                QWidget* parent = nullptr);

    void Load();

    QLabel* SeriesTitleLabel = nullptr;
    QLineEdit* SeriesTitleEdit = nullptr;
    QCheckBox* SeriesVisibleBox = nullptr;
    QCheckBox* SeriesLegendBox = nullptr;

public Q_SLOTS:
    void SeriesTitleEditChange();
    void SeriesVisibleBoxClick();
    void SeriesLegendBoxClick();

private:
    std::function<void()> m_titleChanged;
};

} // namespace tulve
