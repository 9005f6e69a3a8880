/*
 * Builds the legend's controls and ties them to handlers that pass changes on to the chart through
 * the context. Two paths fill the sheet: Load sets the check boxes and the position, while each
 * showing of the sheet repaints the swatches. User changes arrive through On, which drops them
 * while the context is loading. The calls in Load and showEvent go round On and so have to see to
 * these matters themselves.
 */
#include "chartoptions/LegendPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "chartoptions/ColourSwatch.h"
#include "chartoptions/NumberBox.h"
#include "chartoptions/RadioGroup.h"

namespace tulve {

LegendPage::LegendPage(ChartOptionsContext& context, QWidget* parent) : OptionsPage(context, parent)
{
    setObjectName(QStringLiteral("LegendSheet"));
    LegendVisibleBox = MakeCheckBox("LegendVisibleBox", QStringLiteral("Show Legend"));
    LegendColourButton = MakeButton("LegendColourButton", QStringLiteral("Colour"));
    LegendShape = MakeSwatch("LegendShape");
    LegendFontButton = MakeButton("LegendFontButton", QStringLiteral("Font"));
    // The position codes are the item numbers: 0 left, 1 right, 2 top, 3 bottom.
    LegendPositionGroup = new RadioGroup(QStringLiteral("Legend Position"),
                                         {QStringLiteral("Left"), QStringLiteral("Right"),
                                          QStringLiteral("Top"), QStringLiteral("Bottom")},
                                         2, this);
    LegendPositionGroup->setObjectName(QStringLiteral("LegendPositionGroup"));
    FrameVisibleBox = MakeCheckBox("FrameVisibleBox", QStringLiteral("Show Frame"));
    FrameColourButton = MakeButton("FrameColourButton", QStringLiteral("Frame Colour"));
    FrameShape = MakeSwatch("FrameShape");
    FrameWidthLabel = new QLabel(QStringLiteral("Frame Width"), this);
    FrameWidthLabel->setObjectName(QStringLiteral("FrameWidthLabel"));
    // Both names point to one NumberBox, so a change made through either shows in the other. The
    // range 1 to 100 binds the arrows only, not what is typed.
    FrameWidthEdit = UpDown1 = new NumberBox(1, 100, 1, this);
    FrameWidthEdit->setObjectName(QStringLiteral("FrameWidthEdit"));
    FrameWidthLabel->setBuddy(FrameWidthEdit);
    LegendShadowLabel = new QLabel(QStringLiteral("Shadow"), this);
    LegendShadowLabel->setObjectName(QStringLiteral("LegendShadowLabel"));
    ShadowEdit = UpDown2 = new NumberBox(0, 100, 0, this);
    ShadowEdit->setObjectName(QStringLiteral("ShadowEdit"));
    LegendShadowLabel->setBuddy(ShadowEdit);
    ShadowColourButton = MakeButton("ShadowColourButton", QStringLiteral("Shadow Colour"));
    ShadowShape = MakeSwatch("ShadowShape");

    // Left: the legend itself; right: its frame and shadow.
    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->addWidget(LegendVisibleBox, 0, 0, 1, 2);
    layout->addWidget(LegendColourButton, 1, 0);
    layout->addWidget(LegendShape, 1, 1);
    layout->addWidget(LegendFontButton, 2, 0);
    // The group spans rows 3 to 5, beside the shadow controls, so its height does not push the
    // rows on the right apart.
    layout->addWidget(LegendPositionGroup, 3, 0, 3, 2, Qt::AlignTop);
    layout->setColumnMinimumWidth(2, 16);
    layout->addWidget(FrameVisibleBox, 0, 3, 1, 2);
    layout->addWidget(FrameColourButton, 1, 3);
    layout->addWidget(FrameShape, 1, 4);
    layout->addWidget(FrameWidthLabel, 2, 3);
    layout->addWidget(FrameWidthEdit, 2, 4);
    layout->addWidget(LegendShadowLabel, 3, 3);
    layout->addWidget(ShadowEdit, 3, 4);
    layout->addWidget(ShadowColourButton, 4, 3);
    layout->addWidget(ShadowShape, 4, 4);
    layout->setColumnStretch(5, 1);
    // Row 6 and column 5 hold no control. They take up the spare space and keep the controls
    // together at the top left.
    layout->setRowStretch(6, 1);

    // The check boxes are wired by clicked, which setChecked does not emit, so setting a box from
    // code does not run its handler.
    On(LegendVisibleBox, &QCheckBox::clicked, this, &LegendPage::LegendVisibleBoxClick);
    On(LegendColourButton, &QPushButton::clicked, this, &LegendPage::LegendColourButtonClick);
    On(LegendFontButton, &QPushButton::clicked, this, &LegendPage::LegendFontButtonClick);
    On(LegendPositionGroup, &RadioGroup::Clicked, this, &LegendPage::LegendPositionGroupClick);
    On(FrameVisibleBox, &QCheckBox::clicked, this, &LegendPage::FrameVisibleBoxClick);
    On(FrameColourButton, &QPushButton::clicked, this, &LegendPage::FrameColourButtonClick);
    On(FrameWidthEdit, &NumberBox::TextChanged, this, &LegendPage::FrameWidthEditChange);
    On(ShadowEdit, &NumberBox::TextChanged, this, &LegendPage::ShadowEditChange);
    On(ShadowColourButton, &QPushButton::clicked, this, &LegendPage::ShadowColourButtonClick);
}

void LegendPage::Load()
{
    // Has to stand before the controls are set: handlers connected with On do nothing while the
    // context reports that it is loading.
    const ChartOptionsContext::LoadScope loading(Context());
    if (!Context().Ready(u"Legend.Visible"))
        return;
    LegendVisibleBox->setChecked(Context().Read(u"Legend.Visible").toBool());
    FrameVisibleBox->setChecked(true);
    // Called directly because setChecked emits no click and On would drop it during loading. The
    // call writes true to Legend.Frame.Visible, so a frame hidden earlier is switched on again by
    // each Load that gets this far.
    FrameVisibleBoxClick();
    const int position = Context().Read(u"Legend.Alignment").toInt();
    // A stored position without an item, such as 4 or -1, leaves the group's selection as it was.
    if (position >= 0 && position < LegendPositionGroup->Count())
        LegendPositionGroup->SetItemIndex(position);
}

void LegendPage::showEvent(QShowEvent* event)
{
    OptionsPage::showEvent(event);
    // An event override is not connected through On, so it asks for the guard itself. There is no
    // loading check here; the swatches are painted even when the sheet is shown during a load.
    Context().Guarded([this] { LegendSheetShow(); });
}

void LegendPage::LegendSheetShow()
{
    PaintSwatch(LegendShape, u"Legend.Color");
    PaintSwatch(FrameShape, u"Legend.Frame.Color");
    PaintSwatch(ShadowShape, u"Legend.ShadowColor");
}

void LegendPage::LegendVisibleBoxClick()
{
    WriteChecked(u"Legend.Visible", LegendVisibleBox);
}

void LegendPage::LegendColourButtonClick()
{
    ChooseColourFor(u"Legend.Color", true, LegendShape);
}

void LegendPage::LegendFontButtonClick()
{
    ChooseFontFor(u"Legend.Font");
}

void LegendPage::LegendPositionGroupClick()
{
    // A negative index means there is no item to write. Otherwise the item number goes out
    // unchanged: choosing "Top" writes 2.
    const int item = LegendPositionGroup->ItemIndex();
    if (item >= 0 && Context().Ready(u"Legend.Alignment"))
        Context().Write(u"Legend.Alignment", item);
}

void LegendPage::FrameVisibleBoxClick()
{
    WriteChecked(u"Legend.Frame.Visible", FrameVisibleBox);
}

void LegendPage::FrameColourButtonClick()
{
    ChooseColourFor(u"Legend.Frame.Color", true, FrameShape);
}

void LegendPage::FrameWidthEditChange()
{
    // Runs on each change of the text, not when editing ends: typing 12 into an empty box writes 1
    // and then 12. An emptied box makes TextToInteger throw, and the width written last stays.
    WriteIntegerText(u"Legend.Frame.Width", FrameWidthEdit->Text());
}

void LegendPage::ShadowEditChange()
{
    WriteIntegerText(u"Legend.ShadowSize", ShadowEdit->Text());
}

void LegendPage::ShadowColourButtonClick()
{
    ChooseColourFor(u"Legend.ShadowColor", true, ShadowShape);
}

} // namespace tulve
