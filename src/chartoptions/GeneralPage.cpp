/*
 * Edits a series' title, visibility and legend entry in place. Load fills the three controls under
 * a loading scope; afterwards a change is written straight to the property the control shows. The
 * title takes one step more: once it is written, the callback given to the constructor runs, so
 * that its owner can react.
 */
#include "chartoptions/GeneralPage.h"

#include <utility>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "chartoptions/ShownText.h"

namespace tulve {

GeneralPage::GeneralPage(ChartOptionsContext& context, std::function<void()> titleChanged,
                         QWidget* parent)
    : OptionsPage(context, parent), m_titleChanged(std::move(titleChanged))
{
    setObjectName(QStringLiteral("GeneralSheet"));
    SeriesTitleLabel = new QLabel(QStringLiteral("Title"), this);
    SeriesTitleLabel->setObjectName(QStringLiteral("SeriesTitleLabel"));
    SeriesTitleEdit = new QLineEdit(this);
    SeriesTitleEdit->setObjectName(QStringLiteral("SeriesTitleEdit"));
    SeriesTitleLabel->setBuddy(SeriesTitleEdit);
    SeriesVisibleBox = MakeCheckBox("SeriesVisibleBox", QStringLiteral("Series Visible"));
    SeriesLegendBox = MakeCheckBox("SeriesLegendBox", QStringLiteral("Show in Legend"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(SeriesTitleLabel, 0, 0);
    layout->addWidget(SeriesTitleEdit, 0, 1);
    layout->addWidget(SeriesVisibleBox, 1, 1);
    layout->addWidget(SeriesLegendBox, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);

    // Unlike clicked on the boxes, textChanged also fires for text set by code, so this connection
    // depends on handlers being silent during Load.
    On(SeriesTitleEdit, &QLineEdit::textChanged, this, &GeneralPage::SeriesTitleEditChange);
    On(SeriesVisibleBox, &QCheckBox::clicked, this, &GeneralPage::SeriesVisibleBoxClick);
    On(SeriesLegendBox, &QCheckBox::clicked, this, &GeneralPage::SeriesLegendBoxClick);
}

void GeneralPage::Load()
{
    // Must be in place before ShowText, or the changed text could write the title back and run the
    // callback.
    const ChartOptionsContext::LoadScope loading(Context());
    if (!Context().Ready(u"Series.Title"))
        return;
    SeriesVisibleBox->setChecked(Context().Read(u"Series.Active").toBool());
    SeriesLegendBox->setChecked(Context().Read(u"Series.ShowInLegend").toBool());
    ShowText(SeriesTitleEdit, Context().Read(u"Series.Title").toString());
}

void GeneralPage::SeriesTitleEditChange()
{
    if (!Context().Ready(u"Series.Title"))
        return;
    Context().Write(u"Series.Title", SeriesTitleEdit->text());
    // Runs after the write, so a callback that reads the series finds the new title. An empty
    // callback is skipped.
    if (m_titleChanged)
        m_titleChanged();
}

void GeneralPage::SeriesVisibleBoxClick()
{
    WriteChecked(u"Series.Active", SeriesVisibleBox);
}

void GeneralPage::SeriesLegendBoxClick()
{
    WriteChecked(u"Series.ShowInLegend", SeriesLegendBox);
}

} // namespace tulve
