#pragma once

#include "chartoptions/OptionsPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tulve {

class NumberBox;
class RadioGroup;

// The "Marks" sheet of the Series tab: whether the marks are shown, their
// font, back colour, frame pen and style, and the arrows' colour and length.
// Its colour buttons open the shared colour dialog with the colour last
// chosen in it, not with the marks' own. Load sets every control of the
// sheet; a pen or marks style without an item of its own is shown as the
// group's last item but not written.
class MarksPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit MarksPage(ChartOptionsContext& context, QWidget* parent = nullptr);

    void Load();

    QCheckBox* MarksVisibleCheckBox = nullptr;
    QPushButton* MarksFontButton = nullptr;
    QPushButton* MarksColourButton = nullptr;
    ColourSwatch* MarksShape = nullptr;
    QGroupBox* MarksBorderGroupBox = nullptr;
    QCheckBox* MarksBorderCheckBox = nullptr;
    QLabel* MarksBorderLabel = nullptr;
    NumberBox* MarksBorderEdit = nullptr;
    NumberBox* MarksBorderUpDown = nullptr;
    RadioGroup* MarksBorderRadioGroup = nullptr;
    QPushButton* MarksBorderColourButton = nullptr;
    ColourSwatch* MarksBorderShape = nullptr;
    RadioGroup* MarksStyleRadioGroup = nullptr;
    QGroupBox* ArrowsGroupBox = nullptr;
    QPushButton* ArrowColourButton = nullptr;
    ColourSwatch* ArrowShape = nullptr;
    QLabel* ArrowLengthLabel = nullptr;
    QLineEdit* ArrowLengthEdit = nullptr;

public Q_SLOTS:
    void MarksVisibleCheckBoxClick();
    void MarksFontButtonClick();
    void MarksColourButtonClick();
    void MarksBorderCheckBoxClick();
    void MarksBorderEditChange();
    void MarksBorderRadioGroupClick();
    void MarksBorderColourButtonClick();
    void MarksStyleRadioGroupClick();
    void ArrowColourButtonClick();
    void ArrowLengthEditChange();
};

} // namespace tulve
