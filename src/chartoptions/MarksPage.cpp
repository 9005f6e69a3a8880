/*
 * Shows and edits the marks of a series: their visibility, font, colours, border, style and
 * arrows. Load copies the settings into the controls, and the handlers write single settings back
 * when the user changes something. Pen and marks styles pass through a pair of conversions, one
 * from stored code to item number for loading and one back for writing, so the two directions have
 * to agree. The number boxes write on each change of their text, which is why Load must run inside
 * a loading scope.
 */
#include "chartoptions/MarksPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "chartoptions/ColourSwatch.h"
#include "chartoptions/NumberBox.h"
#include "chartoptions/RadioGroup.h"
#include "chartoptions/ShownText.h"
#include "chartoptions/StyleItems.h"

namespace tulve {

MarksPage::MarksPage(ChartOptionsContext& context, QWidget* parent) : OptionsPage(context, parent)
{
    setObjectName(QStringLiteral("MarksSheet"));
    MarksVisibleCheckBox = MakeCheckBox("MarksVisibleCheckBox", QStringLiteral("Show Marks"));
    MarksFontButton = MakeButton("MarksFontButton", QStringLiteral("Font"));
    MarksColourButton = MakeButton("MarksColourButton", QStringLiteral("Colour"));
    MarksShape = MakeSwatch("MarksShape");

    MarksBorderGroupBox = new QGroupBox(QStringLiteral("Border"), this);
    MarksBorderGroupBox->setObjectName(QStringLiteral("MarksBorderGroupBox"));
    // The Make helpers create their controls as children of the page. This one moves into the
    // group box when it is added to the box's layout below.
    MarksBorderCheckBox = MakeCheckBox("MarksBorderCheckBox", QStringLiteral("Visible"));
    MarksBorderLabel = new QLabel(QStringLiteral("Width"), MarksBorderGroupBox);
    MarksBorderLabel->setObjectName(QStringLiteral("MarksBorderLabel"));
    // Both names point to the same NumberBox; there is no separate arrow control to keep in step.
    MarksBorderEdit = MarksBorderUpDown = new NumberBox(1, 100, 1, MarksBorderGroupBox);
    MarksBorderEdit->setObjectName(QStringLiteral("MarksBorderEdit"));
    MarksBorderLabel->setBuddy(MarksBorderEdit);
    MarksBorderRadioGroup =
        new RadioGroup(QStringLiteral("Style"), PenStyleCaptions(), 2, MarksBorderGroupBox);
    MarksBorderRadioGroup->setObjectName(QStringLiteral("MarksBorderRadioGroup"));
    MarksBorderColourButton = MakeButton("MarksBorderColourButton", QStringLiteral("Colour"));
    MarksBorderShape = MakeSwatch("MarksBorderShape");
    auto* border = new QGridLayout(MarksBorderGroupBox);
    border->addWidget(MarksBorderCheckBox, 0, 0);
    auto* borderColour = new QHBoxLayout;
    borderColour->addWidget(MarksBorderColourButton);
    borderColour->addWidget(MarksBorderShape);
    // The inner layout has no parent widget until this call, which also moves the colour button
    // and its swatch into the group box.
    border->addLayout(borderColour, 0, 1, Qt::AlignRight);
    border->addWidget(MarksBorderLabel, 1, 0);
    border->addWidget(MarksBorderEdit, 1, 1, Qt::AlignLeft);
    border->addWidget(MarksBorderRadioGroup, 2, 0, 1, 2);

    // The order of these captions fixes the item numbers that MarksStyleItem and MarksStyleOfItem
    // work with. Reordering them here alone would show and write the wrong style.
    MarksStyleRadioGroup = new RadioGroup(
        QStringLiteral("Style"),
        {QStringLiteral("Percent"), QStringLiteral("Label"), QStringLiteral("Label and Percent")},
        1, this);
    MarksStyleRadioGroup->setObjectName(QStringLiteral("MarksStyleRadioGroup"));

    ArrowsGroupBox = new QGroupBox(QStringLiteral("Arrows"), this);
    ArrowsGroupBox->setObjectName(QStringLiteral("ArrowsGroupBox"));
    ArrowColourButton = MakeButton("ArrowColourButton", QStringLiteral("Colour"));
    ArrowShape = MakeSwatch("ArrowShape");
    ArrowLengthLabel = new QLabel(QStringLiteral("Length"), ArrowsGroupBox);
    ArrowLengthLabel->setObjectName(QStringLiteral("ArrowLengthLabel"));
    // A plain edit without arrows or limits, so a negative length can be typed too.
    ArrowLengthEdit = new QLineEdit(QStringLiteral("0"), ArrowsGroupBox);
    ArrowLengthEdit->setObjectName(QStringLiteral("ArrowLengthEdit"));
    // Wide enough for a sign and five digits in the font the edit has now, plus 12 pixels. It is
    // measured once and does not follow a later font change.
    ArrowLengthEdit->setFixedWidth(
        ArrowLengthEdit->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 12);
    ArrowLengthLabel->setBuddy(ArrowLengthEdit);
    auto* arrows = new QGridLayout(ArrowsGroupBox);
    arrows->addWidget(ArrowColourButton, 0, 0);
    arrows->addWidget(ArrowShape, 0, 1, Qt::AlignLeft);
    arrows->addWidget(ArrowLengthLabel, 1, 0);
    arrows->addWidget(ArrowLengthEdit, 1, 1, Qt::AlignLeft);

    auto* top = new QHBoxLayout;
    top->addWidget(MarksVisibleCheckBox);
    top->addSpacing(12);
    top->addWidget(MarksFontButton);
    top->addSpacing(12);
    top->addWidget(MarksColourButton);
    top->addWidget(MarksShape);
    top->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(MarksStyleRadioGroup);
    right->addWidget(ArrowsGroupBox);
    right->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0, 1, 3);
    layout->addWidget(MarksBorderGroupBox, 1, 0, Qt::AlignTop);
    layout->addLayout(right, 1, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(2, 1);

    On(MarksVisibleCheckBox, &QCheckBox::clicked, this, &MarksPage::MarksVisibleCheckBoxClick);
    On(MarksFontButton, &QPushButton::clicked, this, &MarksPage::MarksFontButtonClick);
    On(MarksColourButton, &QPushButton::clicked, this, &MarksPage::MarksColourButtonClick);
    On(MarksBorderCheckBox, &QCheckBox::clicked, this, &MarksPage::MarksBorderCheckBoxClick);
    On(MarksBorderEdit, &NumberBox::TextChanged, this, &MarksPage::MarksBorderEditChange);
    On(MarksBorderRadioGroup, &RadioGroup::Clicked, this, &MarksPage::MarksBorderRadioGroupClick);
    On(MarksBorderColourButton, &QPushButton::clicked, this,
       &MarksPage::MarksBorderColourButtonClick);
    On(MarksStyleRadioGroup, &RadioGroup::Clicked, this, &MarksPage::MarksStyleRadioGroupClick);
    On(ArrowColourButton, &QPushButton::clicked, this, &MarksPage::ArrowColourButtonClick);
    // The signal carries the new text, but On calls handlers without arguments, so the handler
    // reads the edit again.
    On(ArrowLengthEdit, &QLineEdit::textChanged, this, &MarksPage::ArrowLengthEditChange);
}

void MarksPage::Load()
{
    // SetText on the border width box emits TextChanged. Without the loading scope, that would
    // write the value just read straight back to the chart.
    const ChartOptionsContext::LoadScope loading(Context());
    // When the marks are out of reach, for which this one setting is asked, the sheet keeps what
    // it showed before.
    if (!Context().Ready(u"Series.Marks.Visible"))
        return;
    MarksVisibleCheckBox->setChecked(Context().Read(u"Series.Marks.Visible").toBool());
    PaintSwatch(MarksShape, u"Series.Marks.BackColor");
    MarksBorderCheckBox->setChecked(Context().Read(u"Series.Marks.Frame.Visible").toBool());
    // SetText shows the stored width even outside the arrows' range: 150 appears as "150", where
    // SetPosition would bring it down to 100.
    MarksBorderEdit->SetText(QString::number(Context().Read(u"Series.Marks.Frame.Width").toInt()));
    PaintSwatch(MarksBorderShape, u"Series.Marks.Frame.Color");
    MarksBorderRadioGroup->SetItemIndex(
        PenStyleItem(Context().Read(u"Series.Marks.Frame.Style").toInt()));
    MarksStyleRadioGroup->SetItemIndex(
        MarksStyleItem(Context().Read(u"Series.Marks.Style").toInt()));
    PaintSwatch(ArrowShape, u"Series.Marks.Arrow.Color");
    ShowText(ArrowLengthEdit, QString::number(Context().Read(u"Series.Marks.ArrowLength").toInt()));
}

void MarksPage::MarksVisibleCheckBoxClick()
{
    WriteChecked(u"Series.Marks.Visible", MarksVisibleCheckBox);
}

void MarksPage::MarksFontButtonClick()
{
    ChooseFontFor(u"Series.Marks.Font");
}

void MarksPage::MarksColourButtonClick()
{
    // With false, the present back colour is not read before the dialog opens. The swatch still
    // ends up with the colour read back after the write.
    ChooseColourFor(u"Series.Marks.BackColor", false, MarksShape);
}

void MarksPage::MarksBorderCheckBoxClick()
{
    WriteChecked(u"Series.Marks.Frame.Visible", MarksBorderCheckBox);
}

void MarksPage::MarksBorderEditChange()
{
    // The typed text is written whole, without the box's limits: 250 is written as 250, although
    // the arrows stop at 100.
    WriteIntegerText(u"Series.Marks.Frame.Width", MarksBorderEdit->Text());
}

void MarksPage::MarksBorderRadioGroupClick()
{
    const int item = MarksBorderRadioGroup->ItemIndex();
    // The item number is not the stored code, so it is converted first. A negative index, with no
    // item behind it, never reaches the conversion.
    if (item >= 0 && Context().Ready(u"Series.Marks.Frame.Style"))
        Context().Write(u"Series.Marks.Frame.Style", PenStyleOfItem(item));
}

void MarksPage::MarksBorderColourButtonClick()
{
    ChooseColourFor(u"Series.Marks.Frame.Color", false, MarksBorderShape);
}

void MarksPage::MarksStyleRadioGroupClick()
{
    const int item = MarksStyleRadioGroup->ItemIndex();
    // Load uses the reverse conversion, MarksStyleItem; a new style has to be added to both and to
    // the captions.
    if (item >= 0 && Context().Ready(u"Series.Marks.Style"))
        Context().Write(u"Series.Marks.Style", MarksStyleOfItem(item));
}

void MarksPage::ArrowColourButtonClick()
{
    ChooseColourFor(u"Series.Marks.Arrow.Color", false, ArrowShape);
}

void MarksPage::ArrowLengthEditChange()
{
    // Typing -5 into an empty edit passes through "-", which TextToInteger rejects by throwing, so
    // the old length stays for that moment. The next key makes it "-5", and -5 is written.
    WriteIntegerText(u"Series.Marks.ArrowLength", ArrowLengthEdit->text());
}

} // namespace tulve
