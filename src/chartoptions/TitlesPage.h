#pragma once

#include "chartoptions/OptionsPage.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tulve {

class RadioGroup;

// The "Titles" sheet of the Chart tab: the chart title's lines, alignment,
// font and visibility. Load copies the title into the controls (activation
// steps 1 to 4) without writing anything back, so refilling the memo never
// cuts the title short.
class TitlesPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit TitlesPage(ChartOptionsContext& context, QWidget* parent = nullptr);

    void Load();

    QLabel* ChartTitleLabel = nullptr;
    QPlainTextEdit* ChartTitleMemo = nullptr;
    RadioGroup* TitleAlignmentGroup = nullptr;
    QPushButton* ChartTitleFontButton = nullptr;
    QCheckBox* ChartTitleBox = nullptr;

    // The memo's lines as the title takes them: a last line break starts no
    // line of its own, and an empty memo is a title of no lines.
    QStringList MemoLines() const;

public Q_SLOTS:
    void ChartTitleMemoChange();
    void TitleAlignmentGroupClick();
    void ChartTitleFontButtonClick();
    void ChartTitleBoxClick();
};

} // namespace tulve
