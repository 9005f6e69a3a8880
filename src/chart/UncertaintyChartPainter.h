#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSize>

#include "chart/UncertaintyBars.h"

class QPainter;

namespace tulve {

// Paints the bar chart of an uncertainty statement into `area` on any paint
// device (the window, an image, an SVG, a PDF page): white ground, the layout
// of LayoutUncertaintyChart in the painter's font, its texts as text. Without
// bars it says "No statement". The painter's state is restored afterwards.
void PaintUncertaintyChart(QPainter& painter, const QRectF& area,
                           const std::vector<UncertaintyBar>& bars, bool log);

enum class UncertaintyChartFormat : std::uint8_t
{
    Png,
    Svg,
};

// The chart alone as the bytes of a PNG image or an SVG drawing of `size`
// pixels, its texts in the default font (SVG: as text); empty when the
// picture could not be made.
QByteArray UncertaintyChartFile(const std::vector<UncertaintyBar>& bars, bool log, QSize size,
                                UncertaintyChartFormat format);

// The fill of a slot's bars (0..3, as in UncertaintyBars).
QColor UncertaintyBarColour(int slot);

} // namespace tulve
