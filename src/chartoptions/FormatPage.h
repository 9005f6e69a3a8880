#pragma once

#include "chartoptions/OptionsPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tulve {

class NumberBox;
class RadioGroup;

// The "Format" sheet of the Series tab: circled, the chart's 3D view and the
// series' dark 3D, the custom radii with their Auto boxes, and the slice
// border pen.
//
// Radius boxes: every change of the text writes it as an integer and then
// checks Auto exactly when the text is "0" ("00" writes 0 and leaves Auto
// unchecked); checking Auto writes 0 and shows "0", unchecking it changes
// nothing. "Dark 3D" is enabled exactly while "3 Dimensions" is checked, and
// keeps its state while greyed. Load sets every control of the sheet; a pen
// style without an item of its own is shown as "DashDotDot" but not written.
class FormatPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit FormatPage(ChartOptionsContext& context, QWidget* parent = nullptr);

    void Load();

    QCheckBox* CircledCheckBox = nullptr;
    QCheckBox* D3CheckBox = nullptr;
    QCheckBox* Dark3DCheckBox = nullptr;
    QGroupBox* DimensionsGroupBox = nullptr;
    QLabel* XRadiusLabel = nullptr;
    NumberBox* XRadiusEdit = nullptr;
    NumberBox* XRadiusUpDown = nullptr;
    QCheckBox* AutoXRadiusCheckBox = nullptr;
    QLabel* YRadiusLabel = nullptr;
    NumberBox* YRadiusEdit = nullptr;
    NumberBox* YRadiusUpDown = nullptr;
    QCheckBox* AutoYRadiusCheckBox = nullptr;
    QGroupBox* BordersGroupBox = nullptr;
    QCheckBox* BorderVisibleCheckBox = nullptr;
    QLabel* BorderWidthLabel = nullptr;
    NumberBox* BorderWidthEdit = nullptr;
    NumberBox* BorderWidthUpDown = nullptr;
    RadioGroup* BorderStyleRadioGroup = nullptr;
    ColourSwatch* BorderColourShape = nullptr;
    QPushButton* BorderColourButton = nullptr;

public Q_SLOTS:
    void CircledCheckBoxClick();
    void D3CheckBoxClick();
    void Dark3DCheckBoxClick();
    void XRadiusEditChange();
    void YRadiusEditChange();
    void AutoXRadiusCheckBoxClick();
    void AutoYRadiusCheckBoxClick();
    void BorderVisibleCheckBoxClick();
    void BorderWidthEditChange();
    void BorderStyleRadioGroupClick();
    void BorderColourButtonClick();

private:
    void RadiusEditChange(const char* property, NumberBox* edit, QCheckBox* autoBox);
    void AutoRadiusClick(const char* property, NumberBox* edit, QCheckBox* autoBox);
};

} // namespace tulve
