#pragma once

#include "chartoptions/OptionsPage.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace tulve {

// The "Panel" sheet of the Chart tab: the chart's back colour (inside the
// margins) and the colour of the chart control, and the four margins.
//
// A margin box is a spin box: typing into it changes nothing on the chart,
// only an arrow step (a click, the Up or Down key, the wheel) writes its
// resulting position as that margin. TopEdit and TopUpDown name the same
// control, and so on. Load sets the margin boxes (activation step 9) and
// repaints the swatches (step 10); PanelSheetShow repaints the swatches.
class PanelPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit PanelPage(ChartOptionsContext& context, QWidget* parent = nullptr);

    void Load();

    QPushButton* PanelColourButton = nullptr;
    ColourSwatch* PanelShape = nullptr;
    QPushButton* BackColourButton = nullptr;
    ColourSwatch* BackColourShape = nullptr;
    QLabel* MarginsLabel = nullptr;
    QSpinBox* TopEdit = nullptr;
    QSpinBox* TopUpDown = nullptr;
    QSpinBox* LeftEdit = nullptr;
    QSpinBox* LeftUpDown = nullptr;
    QSpinBox* RightEdit = nullptr;
    QSpinBox* RightUpDown = nullptr;
    QSpinBox* BottomEdit = nullptr;
    QSpinBox* BottomUpDown = nullptr;

public Q_SLOTS:
    void PanelSheetShow();
    void PanelColourButtonClick();
    void BackColourButtonClick();
    void TopUpDownClick();
    void LeftUpDownClick();
    void RightUpDownClick();
    void BottomUpDownClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WriteMargin(const char* property, const QSpinBox* box);
};

} // namespace tulve
