#pragma once

// The integer codes through which the chart options dialog reads and writes the
// chart, under the names that the chart component of the Windows program gave
// them. The model stores whatever code it is given; the renderer maps codes it
// does not know onto the nearest sensible look (noted at each group).

namespace tulve {

// Title alignment (TAlignment). An unknown code is drawn centred.
inline constexpr int taLeftJustify = 0;
inline constexpr int taRightJustify = 1;
inline constexpr int taCenter = 2;

// Legend position (TLegendAlignment). An unknown code is drawn on the right.
inline constexpr int laLeft = 0;
inline constexpr int laRight = 1;
inline constexpr int laTop = 2;
inline constexpr int laBottom = 3;

// Pen style (TPenStyle). psClear draws no line; any other unknown code draws solid.
inline constexpr int psSolid = 0;
inline constexpr int psDash = 1;
inline constexpr int psDot = 2;
inline constexpr int psDashDot = 3;
inline constexpr int psDashDotDot = 4;
inline constexpr int psClear = 5;

// What a mark shows (TSeriesMarksStyle). An unknown code shows label and percent.
inline constexpr int smsValue = 0;
inline constexpr int smsPercent = 1;
inline constexpr int smsLabel = 2;
inline constexpr int smsLabelPercent = 3;
inline constexpr int smsLabelValue = 4;

// Margin indexes of PieChart::Margin and SetMargin, in percent of the chart size.
inline constexpr int kMarginLeft = 0;
inline constexpr int kMarginTop = 1;
inline constexpr int kMarginRight = 2;
inline constexpr int kMarginBottom = 3;

} // namespace tulve
