/*
 * Prints a chart or another painting by laying it out at its logical size and letting the
 * painter's transform enlarge it to the largest centred fit on a landscape page.
 */
#include "chart/ChartPrinting.h"

#include <algorithm>

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include "chart/PieChart.h"
#include "chart/PieChartRenderer.h"

namespace tulve {

QRectF FitChartOnPage(QSizeF chartSize, const QRectF& printable)
{
    // An empty chart or page gets an empty rectangle at the page's centre, which also keeps the
    // divisions below from dividing by zero.
    if (chartSize.width() <= 0.0 || chartSize.height() <= 0.0 || printable.isEmpty())
        return QRectF(printable.center(), QSizeF(0.0, 0.0));
    // The tighter side decides: 400 x 300 on 1000 x 600 gives min(2.5, 2) = 2, so 800 x 600 placed
    // at (100, 0).
    const double scale =
        std::min(printable.width() / chartSize.width(), printable.height() / chartSize.height());
    const QSizeF size = chartSize * scale;
    return QRectF(printable.center() - QPointF(size.width(), size.height()) / 2.0, size);
}

bool PrintChartLandscape(const PieChart& chart, QPagedPaintDevice& printer, QSize chartSize,
                         QString* error)
{
    return PrintPaintingLandscape(
        [&chart](QPainter& painter, const QRectF& rect) { PaintPieChart(painter, chart, rect); },
        printer, chartSize, error);
}

bool PrintPaintingLandscape(const ChartPainting& paint, QPagedPaintDevice& printer, QSize chartSize,
                            QString* error)
{
    // Set before painting begins, so the width and height read below are the landscape page's.
    printer.setPageOrientation(QPageLayout::Landscape);
    // At least 1 x 1, since both sides are divisors in the scale below.
    const QSize logical = chartSize.expandedTo(QSize(1, 1));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error != nullptr)
            *error = QStringLiteral("The printer could not start printing the chart.");
        return false;
    }
    // Laid out at its screen size and scaled to the page, so it prints as it
    // looks on the Chart tab, only larger.
    const QRectF page(QPointF(0, 0), QSizeF(printer.width(), printer.height()));
    const QRectF target = FitChartOnPage(QSizeF(logical), page);
    // Moved before scaling, because the offset is in device units and would otherwise be scaled
    // too.
    painter.translate(target.topLeft());
    painter.scale(target.width() / logical.width(), target.height() / logical.height());
    paint(painter, QRectF(QPointF(0, 0), QSizeF(logical)));
    painter.end();
    return true;
}

} // namespace tulve
