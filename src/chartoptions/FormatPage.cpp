/*
 * Builds a settings sheet for a pie series and moves values both ways between its controls and the
 * chart's properties. Load copies the properties into the controls inside a loading scope, during
 * which the handlers stay silent. After that, a user's change runs a handler that writes its
 * property at once, with no separate apply step here. The two radius rows share RadiusEditChange
 * and AutoRadiusClick, told apart by property name and widgets, and these keep a radius box and
 * its Auto box in step.
 */
#include "chartoptions/FormatPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chartoptions/ColourSwatch.h"
#include "chartoptions/IntegerText.h"
#include "chartoptions/NumberBox.h"
#include "chartoptions/RadioGroup.h"
#include "chartoptions/StyleItems.h"

namespace tulve {

// Creates the controls and layouts first and connects the handlers last, so that setting up a
// control cannot write to the chart.
FormatPage::FormatPage(ChartOptionsContext& context, QWidget* parent) : OptionsPage(context, parent)
{
    setObjectName(QStringLiteral("FormatSheet"));
    CircledCheckBox = MakeCheckBox("CircledCheckBox", QStringLiteral("Circled Pie"));
    D3CheckBox = MakeCheckBox("D3CheckBox", QStringLiteral("3 Dimensions"));
    Dark3DCheckBox = MakeCheckBox("Dark3DCheckBox", QStringLiteral("Dark 3D"));

    DimensionsGroupBox = new QGroupBox(QStringLiteral("Dimensions:"), this);
    DimensionsGroupBox->setObjectName(QStringLiteral("DimensionsGroupBox"));
    XRadiusLabel = new QLabel(QStringLiteral("X Radius"), DimensionsGroupBox);
    XRadiusLabel->setObjectName(QStringLiteral("XRadiusLabel"));
    // Both names point to the same widget, so a change through one is seen through the other. The
    // Y radius and border width follow the same pattern.
    XRadiusEdit = XRadiusUpDown = new NumberBox(0, 260, 0, DimensionsGroupBox);
    XRadiusEdit->setObjectName(QStringLiteral("XRadiusEdit"));
    XRadiusLabel->setBuddy(XRadiusEdit);
    AutoXRadiusCheckBox = MakeCheckBox("AutoXRadiusCheckBox", QStringLiteral("Auto"));
    YRadiusLabel = new QLabel(QStringLiteral("Y Radius"), DimensionsGroupBox);
    YRadiusLabel->setObjectName(QStringLiteral("YRadiusLabel"));
    YRadiusEdit = YRadiusUpDown = new NumberBox(0, 200, 0, DimensionsGroupBox);
    YRadiusEdit->setObjectName(QStringLiteral("YRadiusEdit"));
    YRadiusLabel->setBuddy(YRadiusEdit);
    AutoYRadiusCheckBox = MakeCheckBox("AutoYRadiusCheckBox", QStringLiteral("Auto"));
    // A widget added to a layout installed on the group box becomes a child of that box. The Auto
    // boxes, made without naming a group, move into it this way, as BorderVisibleCheckBox does
    // further down.
    auto* dimensions = new QGridLayout(DimensionsGroupBox);
    dimensions->setContentsMargins(6, 4, 6, 4);
    dimensions->addWidget(XRadiusLabel, 0, 0);
    dimensions->addWidget(XRadiusEdit, 0, 1);
    dimensions->addWidget(AutoXRadiusCheckBox, 0, 2);
    dimensions->addWidget(YRadiusLabel, 1, 0);
    dimensions->addWidget(YRadiusEdit, 1, 1);
    dimensions->addWidget(AutoYRadiusCheckBox, 1, 2);
    dimensions->setColumnStretch(3, 1);

    BordersGroupBox = new QGroupBox(QStringLiteral("Border"), this);
    BordersGroupBox->setObjectName(QStringLiteral("BordersGroupBox"));
    BorderVisibleCheckBox = MakeCheckBox("BorderVisibleCheckBox", QStringLiteral("Visible"));
    BorderWidthLabel = new QLabel(QStringLiteral("Width"), BordersGroupBox);
    BorderWidthLabel->setObjectName(QStringLiteral("BorderWidthLabel"));
    BorderWidthEdit = BorderWidthUpDown = new NumberBox(1, 100, 1, BordersGroupBox);
    BorderWidthEdit->setObjectName(QStringLiteral("BorderWidthEdit"));
    BorderWidthLabel->setBuddy(BorderWidthEdit);
    BorderStyleRadioGroup =
        new RadioGroup(QStringLiteral("Style"), PenStyleCaptions(), 2, BordersGroupBox);
    BorderStyleRadioGroup->setObjectName(QStringLiteral("BorderStyleRadioGroup"));
    BorderColourShape = MakeSwatch("BorderColourShape");
    BorderColourButton = MakeButton("BorderColourButton", QStringLiteral("Colour"));
    // The colour button sits in the group's first row, beside "Visible";
    // the style items below the width.
    auto* border = new QGridLayout(BordersGroupBox);
    border->setContentsMargins(6, 4, 6, 4);
    border->addWidget(BorderVisibleCheckBox, 0, 0);
    // Created without a parent; addLayout hands it to the grid, which then owns it.
    auto* colour = new QHBoxLayout;
    colour->addWidget(BorderColourButton);
    colour->addWidget(BorderColourShape);
    border->addLayout(colour, 0, 1, Qt::AlignRight);
    border->addWidget(BorderWidthLabel, 1, 0);
    border->addWidget(BorderWidthEdit, 1, 1, Qt::AlignLeft);
    border->addWidget(BorderStyleRadioGroup, 2, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(CircledCheckBox);
    left->addWidget(D3CheckBox);
    left->addWidget(Dark3DCheckBox);
    left->addWidget(DimensionsGroupBox);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left);
    layout->addWidget(BordersGroupBox, 0, Qt::AlignTop);
    layout->addStretch(1);

    // The check boxes use clicked, which setChecked does not emit. Code can therefore set a box,
    // as RadiusEditChange does with Auto, without running that box's handler.
    On(CircledCheckBox, &QCheckBox::clicked, this, &FormatPage::CircledCheckBoxClick);
    On(D3CheckBox, &QCheckBox::clicked, this, &FormatPage::D3CheckBoxClick);
    On(Dark3DCheckBox, &QCheckBox::clicked, this, &FormatPage::Dark3DCheckBoxClick);
    On(XRadiusEdit, &NumberBox::TextChanged, this, &FormatPage::XRadiusEditChange);
    On(YRadiusEdit, &NumberBox::TextChanged, this, &FormatPage::YRadiusEditChange);
    On(AutoXRadiusCheckBox, &QCheckBox::clicked, this, &FormatPage::AutoXRadiusCheckBoxClick);
    On(AutoYRadiusCheckBox, &QCheckBox::clicked, this, &FormatPage::AutoYRadiusCheckBoxClick);
    On(BorderVisibleCheckBox, &QCheckBox::clicked, this, &FormatPage::BorderVisibleCheckBoxClick);
    On(BorderWidthEdit, &NumberBox::TextChanged, this, &FormatPage::BorderWidthEditChange);
    On(BorderStyleRadioGroup, &RadioGroup::Clicked, this, &FormatPage::BorderStyleRadioGroupClick);
    On(BorderColourButton, &QPushButton::clicked, this, &FormatPage::BorderColourButtonClick);
}

void FormatPage::Load()
{
    // Held until the function returns, so the texts set below are not written back to the series
    // through TextChanged.
    const ChartOptionsContext::LoadScope loading(Context());
    // A series property is tested because it needs both the chart and a current series; when it is
    // ready, the chart's own View3D is too. Otherwise the controls keep what they showed.
    if (!Context().Ready(u"Series.Circled"))
        return;
    CircledCheckBox->setChecked(Context().Read(u"Series.Circled").toBool());
    D3CheckBox->setChecked(Context().Read(u"View3D").toBool());
    Dark3DCheckBox->setChecked(Context().Read(u"Series.Dark3D").toBool());
    // Taken from the box set above, so it has to follow that line.
    Dark3DCheckBox->setEnabled(D3CheckBox->isChecked());
    XRadiusEdit->SetText(QString::number(Context().Read(u"Series.CustomXRadius").toInt()));
    YRadiusEdit->SetText(QString::number(Context().Read(u"Series.CustomYRadius").toInt()));
    // Auto has no property of its own here but is derived from the text, which must be set first:
    // radius 0 shows "0" and checks it, 120 shows "120" and clears it.
    AutoXRadiusCheckBox->setChecked(XRadiusEdit->Text() == QLatin1String("0"));
    AutoYRadiusCheckBox->setChecked(YRadiusEdit->Text() == QLatin1String("0"));
    BorderVisibleCheckBox->setChecked(Context().Read(u"Series.Pen.Visible").toBool());
    BorderWidthEdit->SetText(QString::number(Context().Read(u"Series.Pen.Width").toInt()));
    PaintSwatch(BorderColourShape, u"Series.Pen.Color");
    BorderStyleRadioGroup->SetItemIndex(PenStyleItem(Context().Read(u"Series.Pen.Style").toInt()));
}

void FormatPage::CircledCheckBoxClick()
{
    WriteChecked(u"Series.Circled", CircledCheckBox);
}

void FormatPage::D3CheckBoxClick()
{
    if (!Context().Ready(u"View3D"))
        return;
    // Neither branch writes Series.Dark3D, so the series keeps its dark setting while the 3D view
    // is off.
    if (D3CheckBox->isChecked()) {
        Context().Write(u"View3D", true);
        Dark3DCheckBox->setEnabled(true);
    } else {
        Dark3DCheckBox->setEnabled(false);
        Context().Write(u"View3D", false);
    }
}

void FormatPage::Dark3DCheckBoxClick()
{
    WriteChecked(u"Series.Dark3D", Dark3DCheckBox);
}

void FormatPage::RadiusEditChange(const char* property, NumberBox* edit, QCheckBox* autoBox)
{
    // Ready and Write take a string view, so the converted name is held in a local that outlives
    // both calls.
    const QString name = QLatin1String(property);
    if (!Context().Ready(name))
        return;
    // A text that is no number ends here, before the Auto box is touched.
    Context().Write(name, TextToInteger(edit->Text()));
    // Looks at the text, not the number written: "120" clears Auto and a lone "0" checks it. No
    // clicked signal follows, so AutoRadiusClick does not run in return.
    autoBox->setChecked(edit->Text() == QLatin1String("0"));
}

void FormatPage::AutoRadiusClick(const char* property, NumberBox* edit, QCheckBox* autoBox)
{
    const QString name = QLatin1String(property);
    // Unchecking ends here, leaving the radius and its text as they are until another number is
    // entered.
    if (!autoBox->isChecked() || !Context().Ready(name))
        return;
    // The chart gets its 0 before the text changes. If the new text then runs RadiusEditChange,
    // that writes the same 0 and finds "0", so Auto stays checked.
    Context().Write(name, 0);
    edit->SetText(QStringLiteral("0"));
}

void FormatPage::XRadiusEditChange()
{
    RadiusEditChange("Series.CustomXRadius", XRadiusEdit, AutoXRadiusCheckBox);
}

void FormatPage::YRadiusEditChange()
{
    RadiusEditChange("Series.CustomYRadius", YRadiusEdit, AutoYRadiusCheckBox);
}

void FormatPage::AutoXRadiusCheckBoxClick()
{
    AutoRadiusClick("Series.CustomXRadius", XRadiusEdit, AutoXRadiusCheckBox);
}

void FormatPage::AutoYRadiusCheckBoxClick()
{
    AutoRadiusClick("Series.CustomYRadius", YRadiusEdit, AutoYRadiusCheckBox);
}

void FormatPage::BorderVisibleCheckBoxClick()
{
    WriteChecked(u"Series.Pen.Visible", BorderVisibleCheckBox);
}

void FormatPage::BorderWidthEditChange()
{
    WriteIntegerText(u"Series.Pen.Width", BorderWidthEdit->Text());
}

void FormatPage::BorderStyleRadioGroupClick()
{
    const int item = BorderStyleRadioGroup->ItemIndex();
    // A negative index names no item, so there is nothing to write. Otherwise PenStyleOfItem turns
    // the list position into a pen style, the reverse of PenStyleItem in Load.
    if (item >= 0 && Context().Ready(u"Series.Pen.Style"))
        Context().Write(u"Series.Pen.Style", PenStyleOfItem(item));
}

void FormatPage::BorderColourButtonClick()
{
    ChooseColourFor(u"Series.Pen.Color", false, BorderColourShape);
}

} // namespace tulve
