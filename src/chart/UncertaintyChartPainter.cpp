/*
 * Draws the bar chart from ready-made geometry and can deliver the same drawing as PNG or SVG
 * bytes. PaintUncertaintyChart passes the painter's font measurements to LayoutUncertaintyChart
 * and then strokes and fills the shapes it returns, so positions are decided there and colours
 * here. UncertaintyChartFile sets up a device of the asked size and calls that same function. One
 * slot number picks the fill for bars and legend alike.
 */
#include "chart/UncertaintyChartPainter.h"

#include <algorithm>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include "chart/UncertaintyChartLayout.h"

namespace tulve {

QColor UncertaintyBarColour(int slot)
{
    // Blue for classical, red for robust; the t-based bar the lighter shade.
    static const QColor colours[4] = {QColor(70, 110, 200), QColor(150, 180, 235),
                                      QColor(200, 70, 60), QColor(240, 160, 150)};
    // A slot outside 0..3 takes the nearest end instead of reading past the array: -1 gives the
    // first blue, 7 the light red.
    return colours[std::clamp(slot, 0, 3)];
}

void PaintUncertaintyChart(QPainter& painter, const QRectF& area,
                           const std::vector<UncertaintyBar>& bars, bool log)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // Measured for the painter's own device, since a font's size in device units depends on the
    // resolution.
    const QFontMetricsF metrics(painter.font(), painter.device());
    UncertaintyChartRequest request;
    request.Area = area;
    request.Bars = bars;
    request.Log = log;
    request.LineHeight = metrics.height();
    // The lambda refers to the local metrics, so the request must not outlive this call.
    request.TextWidth = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    const UncertaintyChartLayout layout = LayoutUncertaintyChart(request);
    auto text = [&painter](const UncertaintyChartText& t) {
        painter.drawText(t.Box, t.Alignment, t.Text);
    };

    painter.setPen(Qt::black);
    if (layout.Empty) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No statement"));
        painter.restore();
        return;
    }
    // The grid goes first so that axes and bars cover it where they meet.
    painter.setPen(QColor(200, 200, 200));
    for (const QLineF& grid : layout.GridLines)
        painter.drawLine(grid);
    painter.setPen(Qt::black);
    for (const UncertaintyChartText& label : layout.TickLabels)
        text(label);
    text(layout.AxisTitle);
    if (!layout.Plot.isEmpty()) {
        painter.drawLine(layout.Plot.bottomLeft(), layout.Plot.bottomRight());
        painter.drawLine(layout.Plot.bottomLeft(), layout.Plot.topLeft());
    }
    for (const UncertaintyChartBarShape& bar : layout.Bars) {
        painter.fillRect(bar.Body, UncertaintyBarColour(bar.Slot));
        painter.drawRect(bar.Body);
        if (bar.HasWhiskers)
            painter.drawLines({bar.Whisker, bar.LowCap, bar.HighCap});
    }
    for (const UncertaintyChartText& label : layout.LevelLabels)
        text(label);
    for (std::size_t slot = 0; slot < layout.LegendSwatches.size(); ++slot) {
        // The index in the list is the slot itself, so swatch 2 matches the bars of slot 2;
        // LegendTexts is read at the same index and must be as long.
        painter.fillRect(layout.LegendSwatches[slot], UncertaintyBarColour(static_cast<int>(slot)));
        painter.drawRect(layout.LegendSwatches[slot]);
        text(layout.LegendTexts[slot]);
    }
    if (!layout.WhiskerNote.Text.isEmpty()) {
        const QLineF& w = layout.LegendWhisker;
        const double cap = 3;
        // Each end gets a cap reaching 3 to either side: a whisker at x = 50 has caps from 47 to
        // 53.
        painter.drawLines({w, QLineF(w.x1() - cap, w.y1(), w.x1() + cap, w.y1()),
                           QLineF(w.x2() - cap, w.y2(), w.x2() + cap, w.y2())});
        text(layout.WhiskerNote);
    }
    painter.restore();
}

QByteArray UncertaintyChartFile(const std::vector<UncertaintyBar>& bars, bool log, QSize size,
                                UncertaintyChartFormat format)
{
    // True as soon as either side is 0 or less.
    if (size.isEmpty())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    if (format == UncertaintyChartFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(96);
        generator.setTitle(QStringLiteral("Uncertainty Statement"));
        generator.setDescription(QStringLiteral("TULVE uncertainty chart"));
        QPainter painter;
        if (!painter.begin(&generator))
            return {};
        PaintUncertaintyChart(painter, area, bars, log);
        // The SVG is finished when painting ends, so the bytes are complete only after this.
        painter.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner scope destroys the painter before the writer reads the image.
            QPainter painter(&image);
            PaintUncertaintyChart(painter, area, bars, log);
        }
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image))
            return {};
    }
    return bytes;
}

} // namespace tulve
