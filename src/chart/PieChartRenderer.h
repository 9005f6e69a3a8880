#pragma once

#include <QRectF>

class QPainter;

namespace tulve {

class PieChart;

// Paints the whole chart into `rect` of `painter`: the control colour over all
// of it, then the back-coloured chart area inside the margins, the title, the
// legend, and the first active series as a pie with its marks.
//
// `rect` is in logical pixels, the unit of every pixel setting of the chart
// (pen widths, radii, arrow length, shadow size); fonts are sized for 96 dots
// per inch in that unit, so the picture is the same on a widget, an image, an
// SVG file or a scaled printer page. A series without drawable slices (empty,
// or only zeros and values that are not numbers) draws no pie; nothing the
// model can hold makes the painting fail. The painter's state is restored.
void PaintPieChart(QPainter& painter, const PieChart& chart, const QRectF& rect);

} // namespace tulve
