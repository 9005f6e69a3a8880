/*
 * Carries the chart title's text, font, visibility and alignment between the controls and the
 * chart, naming each setting by a property path that is passed to the context. Load goes from the
 * chart to the controls, and each click or edit handler deals with one setting in the other
 * direction. The text is a list of lines on the chart's side and a single string joined by line
 * breaks in the memo; MemoLines turns the string back into the list.
 */
#include "chartoptions/TitlesPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/ChartCodes.h"
#include "chartoptions/RadioGroup.h"

namespace tulve {

namespace {

// The alignment group lists "Left", "Centre", "Right".
int AlignmentItem(int alignment)
{
    switch (alignment) {
    case taLeftJustify:
        return 0;
    case taCenter:
        return 1;
    case taRightJustify:
        return 2;
    default:
        // Load takes -1 as a reason to leave the group alone. Passed on to SetItemIndex, it would
        // clear the selection.
        return -1;
    }
}

// Indexed by item and the inverse of AlignmentItem, so its order has to match both that switch and
// the captions given to the group.
constexpr int kAlignmentOfItem[] = {taLeftJustify, taCenter, taRightJustify};

} // namespace

TitlesPage::TitlesPage(ChartOptionsContext& context, QWidget* parent) : OptionsPage(context, parent)
{
    setObjectName(QStringLiteral("TitlesSheet"));
    ChartTitleLabel = new QLabel(QStringLiteral("Chart Title"), this);
    ChartTitleLabel->setObjectName(QStringLiteral("ChartTitleLabel"));
    ChartTitleMemo = new QPlainTextEdit(this);
    ChartTitleMemo->setObjectName(QStringLiteral("ChartTitleMemo"));
    ChartTitleMemo->setMinimumWidth(361);
    ChartTitleMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ChartTitleLabel->setBuddy(ChartTitleMemo);
    TitleAlignmentGroup = new RadioGroup(
        QStringLiteral("Alignment"),
        {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")}, 3, this);
    TitleAlignmentGroup->setObjectName(QStringLiteral("TitleAlignmentGroup"));
    ChartTitleFontButton = MakeButton("ChartTitleFontButton", QStringLiteral("Font"));
    ChartTitleBox = MakeCheckBox("ChartTitleBox", QStringLiteral("Visible"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(ChartTitleLabel, 0, 0, 1, 3);
    layout->addWidget(ChartTitleMemo, 1, 0, 1, 3);
    layout->addWidget(TitleAlignmentGroup, 2, 0, 2, 1);
    layout->addWidget(ChartTitleFontButton, 2, 2);
    layout->addWidget(ChartTitleBox, 3, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    // Unlike the clicked signals below, textChanged is also emitted when code sets the text, so
    // Load has to fill the memo inside its LoadScope.
    On(ChartTitleMemo, &QPlainTextEdit::textChanged, this, &TitlesPage::ChartTitleMemoChange);
    On(TitleAlignmentGroup, &RadioGroup::Clicked, this, &TitlesPage::TitleAlignmentGroupClick);
    On(ChartTitleFontButton, &QPushButton::clicked, this, &TitlesPage::ChartTitleFontButtonClick);
    On(ChartTitleBox, &QCheckBox::clicked, this, &TitlesPage::ChartTitleBoxClick);
}

void TitlesPage::Load()
{
    const ChartOptionsContext::LoadScope loading(Context());
    if (!Context().Ready(u"Title.Text"))
        return;
    ChartTitleMemo->setPlainText(Context().Read(u"Title.Text").toStringList().join(u'\n'));
    ChartTitleMemo->setFont(Context().Read(u"Title.Font").value<QFont>());
    ChartTitleBox->setChecked(Context().Read(u"Title.Visible").toBool());
    if (const int item = AlignmentItem(Context().Read(u"Title.Alignment").toInt()); item >= 0)
        TitleAlignmentGroup->SetItemIndex(item);
}

QStringList TitlesPage::MemoLines() const
{
    // Splitting yields at least one element even for empty text, so constLast has something to
    // read. "A\nB\n" splits into "A", "B" and "" and comes back as "A", "B". Only one empty line
    // is dropped: "A\n\n" keeps "A" and "".
    QStringList lines = ChartTitleMemo->toPlainText().split(u'\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

void TitlesPage::ChartTitleMemoChange()
{
    if (Context().Ready(u"Title.Text"))
        Context().Write(u"Title.Text", MemoLines());
}

void TitlesPage::TitleAlignmentGroupClick()
{
    const int item = TitleAlignmentGroup->ItemIndex();
    // ItemIndex is -1 while nothing is checked; the range test keeps that out of the table lookup.
    if (item >= 0 && item < 3 && Context().Ready(u"Title.Alignment"))
        Context().Write(u"Title.Alignment", kAlignmentOfItem[item]);
}

void TitlesPage::ChartTitleFontButtonClick()
{
    // The memo shows its text in the title's font, as after Load, so a newly chosen font is
    // applied here too.
    if (const std::optional<QFont> font = ChooseFontFor(u"Title.Font"))
        ChartTitleMemo->setFont(*font);
}

void TitlesPage::ChartTitleBoxClick()
{
    WriteChecked(u"Title.Visible", ChartTitleBox);
}

} // namespace tulve
