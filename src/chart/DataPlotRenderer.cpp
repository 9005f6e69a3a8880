/*
 * Works out where each value of a data plot falls in a rectangle, paints the plot with a QPainter,
 * finds the value under a position and writes the plot to a file. DataPlotFrame derives the scale
 * and the columns once, in its constructor, and its methods compute from those. Painting and hit
 * testing each build a frame of their own, so a dot is found where it was drawn only if both get
 * the same plot and rectangle. Export limits the plot first and takes the painting, title and size
 * from that one limited plot.
 */
#include "chart/DataPlotRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "chart/AxisTicks.h"
#include "chart/ChartExport.h"
#include "chart/ChartFonts.h"
#include "chart/DataPlot.h"

namespace tulve {

namespace {

// Margins around the plotting area: the left one holds the tick labels, the top one the title and
// legend, the bottom one the site names. DataPlotSize adds the left and right margins that the
// frame takes off again.
constexpr qreal kLeft = 72;
constexpr qreal kRight = 16;
constexpr qreal kTop = 66;
constexpr qreal kBottom = 44;
// Both are radii. The hit test takes its reach from kRing, so a larger ring also widens the spot
// that answers to the mouse position.
constexpr qreal kDot = 3.0;
constexpr qreal kRing = 4.5;

const QColor kPulled(220, 0, 0);
const QColor kClassical(0, 70, 200);
const QColor kRobust(0, 140, 60);

// One width for all columns, set by the site with the most samples: 14 pixels a sample plus the 8
// that Slot takes off again. Three samples give 50; one sample would give 22 and is raised to 30.
qreal ColumnWidth(const DataPlot& plot)
{
    std::size_t samples = 1;
    for (const DataPlot::Site& site : plot.Sites)
        samples = std::max(samples, site.Samples.size());
    return std::max<qreal>(30, 14.0 * static_cast<qreal>(samples) + 8);
}

} // namespace

// Keeps a reference to the plot, which must outlive the frame. The order matters: the value range
// gives Step, Step gives Low and High, and Column needs the finished Area.
DataPlotFrame::DataPlotFrame(const DataPlot& plot, const QRectF& rect) : m_plot(plot)
{
    // The scale: every finite value and every place a value was pulled to.
    double low = std::numeric_limits<double>::infinity();
    // The bounds start inverted, so the first finite value sets both of them.
    double high = -low;
    auto include = [&](float v) {
        if (std::isfinite(v)) {
            low = std::min(low, static_cast<double>(v));
            high = std::max(high, static_cast<double>(v));
        }
    };
    for (const DataPlot::Site& site : plot.Sites)
        for (const DataPlot::Sample& sample : site.Samples)
            for (int k = 0; k < plot.Analyses; ++k) {
                include(plot.Value(sample, k));
                include(plot.PulledTo(sample, k));
            }
    include(plot.ClassicalMean);
    include(plot.RobustMean);
    // Still inverted means that nothing finite was found; the axis then runs from 0 to 1.
    if (!(low <= high)) {
        low = 0;
        high = 1;
    }
    // A flat range would leave Y dividing by nearly nothing, so it is widened. If every value is 5
    // the scale becomes 4 to 6, at 200 it becomes 190 to 210. The 1e-30 catches the case where
    // everything is zero and the relative limit is zero too.
    if (high - low < std::max(1e-30, std::fabs(high) * 1e-6)) {
        const double pad = std::max(1.0, std::fabs(high) * 0.05);
        low -= pad;
        high += pad;
    }
    Step = RoundTickStep(high - low);
    // Both ends move outwards to whole multiples of Step, so ticks counted from Low also meet
    // High. With a step of 0.5, values from 4.2 to 5.1 get an axis from 4.0 to 5.5.
    Low = std::floor(low / Step) * Step;
    High = std::ceil(high / Step) * Step;
    Area = QRectF(rect.left() + kLeft, rect.top() + kTop, rect.width() - kLeft - kRight,
                  rect.height() - kTop - kBottom);
    Column =
        plot.Sites.empty() ? Area.width() : Area.width() / static_cast<qreal>(plot.Sites.size());
}

std::pair<std::size_t, std::size_t> DataPlotFrame::ColumnsIn(const QRectF& area) const
{
    const std::size_t sites = m_plot.Sites.size();
    // Column is not positive when the rectangle is narrower than its margins; dividing by it would
    // be meaningless, so every site is returned.
    if (sites == 0 || !(Column > 0))
        return {0, sites};
    // One column more on each side: a ring reaches a little into the next.
    const double first = std::floor((area.left() - Area.left()) / Column) - 1;
    // One of the two makes the end exclusive, the other adds the neighbour. With columns 40 wide,
    // an area from 85 to 130 pixels into the plot touches columns 2 and 3 and gives [1, 5).
    const double last = std::floor((area.right() - Area.left()) / Column) + 2;
    // Clamped while still a double, because converting a negative number to std::size_t would be
    // undefined.
    auto clamp = [sites](double v) {
        return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(sites)));
    };
    return {clamp(first), clamp(last)};
}

// Screen y grows downwards, so Low lands on the bottom edge and High on the top one. Values beyond
// the scale are not clamped.
qreal DataPlotFrame::Y(double value) const
{
    return Area.bottom() - (value - Low) / (High - Low) * Area.height();
}

// The 8 pixels are the 4 left free at each side of a column. A site without samples counts as one,
// which avoids a division by zero.
qreal DataPlotFrame::Slot(const DataPlot::Site& site) const
{
    return (Column - 8) / static_cast<qreal>(std::max<std::size_t>(site.Samples.size(), 1));
}

// The middle of the sample's slot. In a column 36 wide two samples get slots of 14, with their
// middles 11 and 25 pixels from the column's left edge.
qreal DataPlotFrame::SampleX(std::size_t site, const DataPlot::Site& s, std::size_t sample) const
{
    return Area.left() + Column * static_cast<qreal>(site) + 4 +
           Slot(s) * (static_cast<qreal>(sample) + 0.5);
}

QPointF DataPlotFrame::Dot(std::size_t site, std::size_t sample, std::size_t analysis,
                           float value) const
{
    const DataPlot::Site& s = m_plot.Sites[site];
    // The analyses of a sample a little apart, so that equal values still
    // show as several dots.
    const auto count = static_cast<std::size_t>(std::max(m_plot.Analyses, 1));
    // The dots are centred on the sample's middle and take up at most 0.6 of its slot. Two
    // analyses in a slot of 14 lie 4.2 apart, at -2.1 and +2.1; a single one has offset 0 and
    // stays in the middle.
    const qreal spread = std::min<qreal>(5, Slot(s) * 0.6 / static_cast<qreal>(count));
    const qreal x = SampleX(site, s, sample) +
                    spread * (static_cast<qreal>(analysis) - static_cast<qreal>(count - 1) / 2);
    return {x, Y(value)};
}

std::optional<DataPlotPoint> DataPlotPointAt(const DataPlot& plot, const QRectF& rect,
                                             QPointF position)
{
    const DataPlotFrame frame(plot, rect);
    std::optional<DataPlotPoint> nearest;
    // Distances are compared squared, which spares the square root: the reach is 6.5 pixels, so
    // the limit starts at 42.25 and shrinks with each nearer dot.
    qreal best = (kRing + 2) * (kRing + 2);
    // An empty rectangle at the position still yields its column and the neighbours, which are
    // needed because the reach of 6.5 is more than the 4 pixels left free at a column's side.
    const auto [first, last] = frame.ColumnsIn(QRectF(position, QSizeF(0, 0)));
    for (std::size_t s = first; s < last; ++s) {
        const DataPlot::Site& site = plot.Sites[s];
        for (std::size_t j = 0; j < site.Samples.size(); ++j) {
            for (int k = 0; k < plot.Analyses; ++k) {
                const float value = plot.Value(site.Samples[j], k);
                if (!std::isfinite(value))
                    continue;
                const QPointF d = frame.Dot(s, j, static_cast<std::size_t>(k), value) - position;
                const qreal distance = d.x() * d.x() + d.y() * d.y();
                // On a tie the later dot wins. The painter goes through sites, samples and
                // analyses in the same order, so that is the one drawn on top.
                if (distance <= best) {
                    best = distance;
                    nearest = DataPlotPoint{static_cast<int>(s), static_cast<int>(j),
                                            static_cast<int>(k)};
                }
            }
        }
    }
    return nearest;
}

// Twenty sites of two samples need 88 + 20 * 36 = 808 pixels. A plot that needs less than 655 gets
// that width, and the frame then shares the extra room among the columns.
QSize DataPlotSize(const DataPlot& plot)
{
    const qreal width = kLeft + kRight + ColumnWidth(plot) * static_cast<qreal>(plot.Sites.size());
    return {std::max(655, static_cast<int>(std::ceil(width))), 409};
}

// `exposed` limits just the site columns; the background, title, legend, axis and grand means are
// painted in full each time. Later steps cover earlier ones, so the order of drawing is part of
// the look.
void PaintDataPlot(QPainter& painter, const DataPlot& plot, const QRectF& rect,
                   const QRectF& exposed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, Qt::white);

    const QFont titleFont = DefaultChartFont(10, true);
    const QFont font = DefaultChartFont(8);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    // At the left, over the axis: a wide plot is scrolled from its start.
    painter.drawText(QRectF(rect.left() + kLeft, rect.top() + 4, rect.width() - kLeft, 18),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(DataPlotTitle(plot)));

    // The legend under the title, wrapped onto a second row on a narrow plot.
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    enum class Mark
    {
        Dot,
        Ring,
        SampleBar,
        SiteBar,
        PulledBar,
        ClassicalLine,
        RobustLine
    };
    const std::pair<Mark, QString> items[] = {
        {Mark::Dot, QStringLiteral("analysis")},
        {Mark::Ring, QStringLiteral("pulled in at the analysis level")},
        {Mark::SampleBar, QStringLiteral("sample mean")},
        {Mark::SiteBar, QStringLiteral("site mean")},
        {Mark::PulledBar, QStringLiteral("mean pulled in")},
        {Mark::ClassicalLine, QStringLiteral("classical mean")},
        {Mark::RobustLine, QStringLiteral("robust mean")},
    };
    qreal x = rect.left() + kLeft;
    qreal legendY = rect.top() + 32;
    for (const auto& [mark, text] : items) {
        const qreal width = 22 + metrics.horizontalAdvance(text);
        // The second condition keeps an item that starts a row where it is, even if it is too
        // wide, as moving it down would gain nothing.
        if (x + width > rect.right() - kRight && x > rect.left() + kLeft) {
            x = rect.left() + kLeft;
            legendY += 14;
        }
        // Marks are centred 9 pixels in, so the longest ones fill 18 of the 22 pixels before the
        // text.
        const QPointF middle(x + 9, legendY);
        painter.setBrush(Qt::NoBrush);
        switch (mark) {
        case Mark::Dot:
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(middle, kDot, kDot);
            break;
        case Mark::Ring:
            painter.setPen(QPen(kPulled, 1.5));
            painter.drawEllipse(middle, kRing, kRing);
            break;
        case Mark::SampleBar:
        case Mark::SiteBar:
        case Mark::PulledBar: {
            const QColor colour = mark == Mark::SampleBar ? QColor(Qt::black)
                                  : mark == Mark::SiteBar ? QColor(Qt::darkGray)
                                                          : kPulled;
            const qreal half = mark == Mark::SiteBar ? 9 : 5;
            painter.setPen(QPen(colour, 2));
            painter.drawLine(middle - QPointF(half, 0), middle + QPointF(half, 0));
            break;
        }
        case Mark::ClassicalLine:
        case Mark::RobustLine:
            painter.setPen(mark == Mark::ClassicalLine ? QPen(kClassical, 1)
                                                       : QPen(kRobust, 1, Qt::DashLine));
            painter.drawLine(middle - QPointF(9, 0), middle + QPointF(9, 0));
            break;
        }
        painter.setPen(Qt::black);
        // drawText at a point takes the baseline, so the text goes down by about half its ascent
        // to look centred on the mark.
        painter.drawText(QPointF(x + 22, legendY + metrics.ascent() / 2 - 1), text);
        x += width + 12;
    }

    const DataPlotFrame frame(plot, rect);
    const QRectF& area = frame.Area;
    const double low = frame.Low;
    const double high = frame.High;
    const double step = frame.Step;
    auto yOf = [&frame](double v) { return frame.Y(v); };

    painter.setPen(QPen(QColor(225, 225, 225), 1));
    painter.setBrush(Qt::NoBrush);
    // Adding the step again and again gathers rounding error; the half step of tolerance keeps the
    // top line from being lost.
    for (double t = low; t <= high + step / 2; t += step) {
        const qreal y = yOf(t);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), y - 8, kLeft - 6, 16),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(t, step));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(area);

    const qreal column = frame.Column;
    // A null `exposed`, the default, stands for the whole plot.
    const auto [firstColumn, lastColumn] =
        exposed.isNull() ? std::pair<std::size_t, std::size_t>{0, plot.Sites.size()}
                         : frame.ColumnsIn(exposed);
    for (std::size_t s = firstColumn; s < lastColumn; ++s) {
        const DataPlot::Site& site = plot.Sites[s];
        const qreal left = area.left() + column * static_cast<qreal>(s);
        // The first column needs no separator, since the frame of the plotting area already closes
        // it on the left.
        if (s > 0) {
            painter.setPen(QPen(QColor(240, 240, 240), 1));
            painter.drawLine(QPointF(left, area.top() + 1), QPointF(left, area.bottom() - 1));
        }
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(left, area.bottom() + 4, column, 16), Qt::AlignHCenter | Qt::AlignTop,
            metrics.elidedText(QString::fromStdString(site.Reference), Qt::ElideRight, column - 2));
        const std::size_t samples = site.Samples.size();
        const qreal slot = frame.Slot(site);
        for (std::size_t j = 0; j < samples; ++j) {
            const DataPlot::Sample& sample = site.Samples[j];
            const qreal sx = frame.SampleX(s, site, j);
            const auto count = static_cast<std::size_t>(plot.Analyses);
            for (std::size_t k = 0; k < count; ++k) {
                const int analysis = static_cast<int>(k);
                const float v = plot.Value(sample, analysis);
                if (!std::isfinite(v))
                    continue;
                const QPointF at = frame.Dot(s, j, k, v);
                const qreal ax = at.x();
                if (plot.Pulled(sample, analysis)) {
                    painter.setPen(QPen(kPulled, 0.8));
                    const float to = plot.PulledTo(sample, analysis);
                    // The line is drawn before the ring and keeps the dot's x, so it runs straight
                    // up or down to the value that was counted. Without a finite target just the
                    // ring is drawn.
                    if (std::isfinite(to))
                        painter.drawLine(at, QPointF(ax, yOf(to)));
                    painter.setPen(QPen(kPulled, 1.5));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(at, kRing, kRing);
                } else {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(Qt::black);
                    painter.drawEllipse(at, kDot, kDot);
                }
            }
            if (std::isfinite(sample.Mean)) {
                painter.setPen(QPen(sample.Adjusted ? kPulled : Qt::black, 2));
                const qreal y = yOf(sample.Mean);
                // The bar covers 0.7 of the slot, 9.8 of 14 pixels, so the bars of neighbouring
                // samples never join.
                painter.drawLine(QPointF(sx - slot * 0.35, y), QPointF(sx + slot * 0.35, y));
            }
        }
        if (std::isfinite(site.Mean)) {
            painter.setPen(QPen(site.Adjusted ? kPulled : Qt::darkGray, 2));
            const qreal y = yOf(site.Mean);
            painter.drawLine(QPointF(left + 3, y), QPointF(left + column - 3, y));
        }
    }

    painter.setBrush(Qt::NoBrush);
    // The grand means come after the columns so that dots and bars do not hide them.
    if (std::isfinite(plot.ClassicalMean)) {
        painter.setPen(QPen(kClassical, 1));
        painter.drawLine(QPointF(area.left(), yOf(plot.ClassicalMean)),
                         QPointF(area.right(), yOf(plot.ClassicalMean)));
    }
    if (std::isfinite(plot.RobustMean)) {
        painter.setPen(QPen(kRobust, 1, Qt::DashLine));
        painter.drawLine(QPointF(area.left(), yOf(plot.RobustMean)),
                         QPointF(area.right(), yOf(plot.RobustMean)));
    }
    painter.restore();
}

namespace {

// The returned painting refers to the plot and must not be used after it is gone. It passes no
// exposed area, so every column is drawn.
ChartPainting PaintingOf(const DataPlot& plot)
{
    return [&plot](QPainter& painter, const QRectF& rect) { PaintDataPlot(painter, plot, rect); };
}

} // namespace

bool ExportDataPlot(const DataPlot& plot, const QString& path, QString* error)
{
    // A named local, because the painting holds a reference to it during the export. The size must
    // come from it as well, or the columns would be scaled for another number of sites.
    const DataPlot limited = LimitedDataPlot(plot);
    return ExportPainting(PaintingOf(limited), QString::fromStdString(DataPlotTitle(limited)),
                          QStringLiteral("TULVE data plot"), path, DataPlotSize(limited), error);
}

bool ExportDataPlot(const DataPlot& plot, const std::filesystem::path& path, std::string* error)
{
    const DataPlot limited = LimitedDataPlot(plot);
    return ExportPainting(PaintingOf(limited), QString::fromStdString(DataPlotTitle(limited)),
                          QStringLiteral("TULVE data plot"), path, DataPlotSize(limited), error);
}

} // namespace tulve
