#pragma once

#include "chartoptions/OptionsPage.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tulve {

class NumberBox;
class RadioGroup;

// The "Legend" sheet of the Chart tab: visibility, colour, font and position
// of the legend, its frame pen and its shadow.
//
// Load runs activation steps 5 to 7: it checks "Show Frame" every time and
// applies it, so the frame is drawn after every activation. It does not touch
// the frame width and shadow boxes, which keep what they last showed.
// LegendSheetShow repaints the three swatches.
class LegendPage : public OptionsPage
{
    Q_OBJECT

public:
    explicit LegendPage(ChartOptionsContext& context, QWidget* parent = nullptr);

    void Load();

    QCheckBox* LegendVisibleBox = nullptr;
    QPushButton* LegendColourButton = nullptr;
    ColourSwatch* LegendShape = nullptr;
    QPushButton* LegendFontButton = nullptr;
    RadioGroup* LegendPositionGroup = nullptr;
    QCheckBox* FrameVisibleBox = nullptr;
    QPushButton* FrameColourButton = nullptr;
    ColourSwatch* FrameShape = nullptr;
    QLabel* FrameWidthLabel = nullptr;
    NumberBox* FrameWidthEdit = nullptr;
    NumberBox* UpDown1 = nullptr;
    QLabel* LegendShadowLabel = nullptr;
    NumberBox* ShadowEdit = nullptr;
    NumberBox* UpDown2 = nullptr;
    QPushButton* ShadowColourButton = nullptr;
    ColourSwatch* ShadowShape = nullptr;

public Q_SLOTS:
    void LegendSheetShow();
    void LegendVisibleBoxClick();
    void LegendColourButtonClick();
    void LegendFontButtonClick();
    void LegendPositionGroupClick();
    void FrameVisibleBoxClick();
    void FrameColourButtonClick();
    void FrameWidthEditChange();
    void ShadowEditChange();
    void ShadowColourButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tulve
