/*
 * Paints a scatter plot of two sets of spreads against site means, and exports it with the same
 * painting function. PaintSpreadPlot writes the title, both fits' figures and the verdict, then
 * takes the axis limits from the finite points, rounds them to whole tick steps and draws grid,
 * labels, frame, lines and points. The limits have to be final before at() is used, since it reads
 * them on each call. Both exports wrap the painting with PaintingOf and hand it to ExportPainting.
 */
#include "chart/SpreadPlotRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QFontMetricsF>
#include <QPainter>

#include "analysis/SpreadTrend.h"
#include "chart/AxisTicks.h"
#include "chart/ChartExport.h"
#include "chart/ChartFonts.h"

namespace tulve {

namespace {

// Margins around the plot area. The top one has to hold the text: the figure lines start at 28 and
// 41, and the verdict's box, 28 high from 54, ends at 82, short of 96.
constexpr qreal kLeft = 72;
constexpr qreal kRight = 16;
constexpr qreal kTop = 96;
constexpr qreal kBottom = 40;

const QColor kSampling(200, 0, 0);
const QColor kAnalysis(0, 90, 200);

QString Figure(double value)
{
    return QString::number(value, 'g', 4);
}

QString Interval(const std::optional<double>& lower, const std::optional<double>& upper)
{
    if (!lower || !upper)
        return QStringLiteral("(no interval)");
    return QStringLiteral("[%1, %2]").arg(Figure(*lower), Figure(*upper));
}

QString Describe(const char* level, const SpreadLine& line)
{
    return QStringLiteral("%1: slope %2 %3, intercept %4 %5")
        .arg(QLatin1String(level), Figure(line.Slope), Interval(line.SlopeLower, line.SlopeUpper),
             Figure(line.Intercept), Interval(line.InterceptLower, line.InterceptUpper));
}

} // namespace

void PaintSpreadPlot(QPainter& painter, const SpreadTrend& trend, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, Qt::white);
    const QFont titleFont = DefaultChartFont(10, true);
    const QFont font = DefaultChartFont(8);
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QRectF(rect.left(), rect.top() + 4, rect.width(), 18), Qt::AlignCenter,
                     QStringLiteral("Duplicate spread against concentration"));
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    // The figures and the verdict above the plot.
    const qreal textLeft = rect.left() + kLeft;
    const qreal textWidth = rect.width() - kLeft - kRight;
    qreal y = rect.top() + 28;
    // Each call moves y down, so the verdict below starts where the last call left it. Text too
    // long for the width ends in an ellipsis instead of wrapping.
    auto line = [&](const QString& text, const QColor& colour) {
        painter.setPen(colour);
        painter.drawText(QRectF(textLeft, y, textWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, textWidth));
        y += 13;
    };
    line(QStringLiteral("\u25A0 ") + Describe("Sampling", trend.Sampling), kSampling);
    line(QStringLiteral("\u25CF ") + Describe("Analysis", trend.Analysis), kAnalysis);
    // The verdict may take two lines on the narrow plot.
    const QString verdict =
        trend.Verdict.empty()
            ? QStringLiteral("No level's spread is shown to be proportional to concentration.")
            : QStringLiteral("Verdict: ") + QString::fromStdString(trend.Verdict) +
                  QStringLiteral(".");
    painter.setPen(Qt::black);
    painter.drawText(QRectF(textLeft, y, textWidth, 28), Qt::AlignLeft | Qt::TextWordWrap, verdict);

    // The low limit starts at plus infinity and the high one at minus infinity, so the first
    // finite point sets both. The y maximum starts at 0 because the axis rises from zero.
    double xLow = std::numeric_limits<double>::infinity();
    double xHigh = -xLow;
    double yHigh = 0;
    for (const SpreadLine* l : {&trend.Sampling, &trend.Analysis})
        for (std::size_t i = 0; i < l->X.size(); ++i) {
            // Y is read at X's indexes, so it must be at least as long. One non-finite coordinate
            // drops the whole point, here and again when drawing.
            if (!std::isfinite(l->X[i]) || !std::isfinite(l->Y[i]))
                continue;
            xLow = std::min(xLow, l->X[i]);
            xHigh = std::max(xHigh, l->X[i]);
            yHigh = std::max(yHigh, l->Y[i]);
        }
    // Without a finite point xLow is still above xHigh, and the axis becomes 0 to 1.
    if (!(xLow <= xHigh)) {
        xLow = 0;
        xHigh = 1;
    }
    // Equal means would leave a zero width for at() to divide by. A single mean of 40 gets a pad
    // of 2, giving 38 to 42; the minimum pad of 1 covers a mean of 0.
    if (xHigh - xLow <= std::fabs(xHigh) * 1e-9) {
        const double pad = std::max(1.0, std::fabs(xHigh) * 0.05);
        xLow -= pad;
        xHigh += pad;
    }
    if (!(yHigh > 0))
        yHigh = 1;
    // The limits are widened to whole steps so that ticks fall on both ends: with a step of 20,
    // means from 13 to 87 give an axis from 0 to 100.
    const double xStep = RoundTickStep(xHigh - xLow);
    const double yStep = RoundTickStep(yHigh);
    xLow = std::floor(xLow / xStep) * xStep;
    xHigh = std::ceil(xHigh / xStep) * xStep;
    yHigh = std::ceil(yHigh / yStep) * yStep;

    const QRectF area(rect.left() + kLeft, rect.top() + kTop, rect.width() - kLeft - kRight,
                      rect.height() - kTop - kBottom);
    auto at = [&](double x, double v) {
        return QPointF(area.left() + (x - xLow) / (xHigh - xLow) * area.width(),
                       area.bottom() - v / yHigh * area.height());
    };
    // The half step of slack keeps the last tick when repeated addition lands slightly above the
    // limit.
    for (double t = 0; t <= yHigh + yStep / 2; t += yStep) {
        const qreal ty = at(xLow, t).y();
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(area.left(), ty), QPointF(area.right(), ty));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), ty - 8, kLeft - 6, 16),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(t, yStep));
    }
    for (double t = xLow; t <= xHigh + xStep / 2; t += xStep) {
        const qreal tx = at(t, 0).x();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(tx - 40, area.bottom() + 3, 80, 14), Qt::AlignCenter,
                         TickText(t, xStep));
    }
    painter.drawText(QRectF(area.left(), area.bottom() + 18, area.width(), 14), Qt::AlignCenter,
                     QStringLiteral("site mean"));
    // The origin moves to the left margin and turns, so text centred on it reads upwards beside
    // the axis. The inner save keeps the turn away from the frame and points.
    painter.save();
    painter.translate(rect.left() + 12, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -8, area.height(), 16), Qt::AlignCenter,
                     QStringLiteral("standard deviation"));
    painter.restore();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    // The y limit comes from the points, not the fitted lines, so a line may run above the area or
    // below zero; the clip cuts it at the frame until the closing restore.
    painter.setClipRect(area);
    for (const SpreadLine* l : {&trend.Sampling, &trend.Analysis}) {
        // Squares with a solid line and circles with a dashed line keep the two levels apart
        // without colour.
        const bool sampling = l == &trend.Sampling;
        const QColor colour = sampling ? kSampling : kAnalysis;
        if (std::isfinite(l->Slope) && std::isfinite(l->Intercept)) {
            painter.setPen(QPen(colour, 1.2, sampling ? Qt::SolidLine : Qt::DashLine));
            painter.drawLine(at(xLow, l->Intercept + l->Slope * xLow),
                             at(xHigh, l->Intercept + l->Slope * xHigh));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (std::size_t i = 0; i < l->X.size(); ++i) {
            if (!std::isfinite(l->X[i]) || !std::isfinite(l->Y[i]))
                continue;
            const QPointF p = at(l->X[i], l->Y[i]);
            if (sampling)
                painter.drawRect(QRectF(p - QPointF(3, 3), QSizeF(6, 6)));
            else
                painter.drawEllipse(p, 3.2, 3.2);
        }
    }
    painter.restore();
}

namespace {

const QString kSpreadTitle = QStringLiteral("Duplicate spread against concentration");
const QString kSpreadDescription = QStringLiteral("TULVE spread plot");

// The painting holds a reference to the trend, so it may run only while the trend is alive; both
// exports pass on one owned by their caller.
ChartPainting PaintingOf(const SpreadTrend& trend)
{
    return
        [&trend](QPainter& painter, const QRectF& rect) { PaintSpreadPlot(painter, trend, rect); };
}

} // namespace

bool ExportSpreadPlot(const SpreadTrend& trend, const QString& path, QString* error)
{
    return ExportPainting(PaintingOf(trend), kSpreadTitle, kSpreadDescription, path,
                          kSpreadPlotSize, error);
}

bool ExportSpreadPlot(const SpreadTrend& trend, const std::filesystem::path& path,
                      std::string* error)
{
    return ExportPainting(PaintingOf(trend), kSpreadTitle, kSpreadDescription, path,
                          kSpreadPlotSize, error);
}

} // namespace tulve
