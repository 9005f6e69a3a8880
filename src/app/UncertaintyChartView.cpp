#include "app/UncertaintyChartView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "analysis/FigureFormat.h"

namespace tulve {

namespace {

// Classical k = 2, classical t-based, robust k = 2, robust t-based.
const QColor kBarColours[4] = {QColor(70, 110, 200), QColor(150, 180, 235), QColor(200, 70, 60),
                               QColor(240, 160, 150)};
const char* const kBarNames[4] = {"Classical, k = 2", "Classical, t-based k", "Robust, k = 2",
                                  "Robust, t-based k"};

// A round step for the axis ticks: 1, 2 or 5 times a power of ten.
double TickStep(double range)
{
    const double raw = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

} // namespace

UncertaintyChartView::UncertaintyChartView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(360, 200);
}

QSize UncertaintyChartView::sizeHint() const
{
    return {640, 260};
}

void UncertaintyChartView::SetBars(std::vector<UncertaintyBar> bars, bool logScale)
{
    m_bars = std::move(bars);
    m_log = logScale;
    update();
}

void UncertaintyChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    if (m_bars.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No statement"));
        return;
    }

    const double base = m_log ? 1.0 : 0.0;
    double top = base;
    for (const UncertaintyBar& bar : m_bars) {
        if (!bar.Defined)
            continue;
        top = std::max(top, bar.HasWhiskers ? std::max(bar.High, bar.Value) : bar.Value);
    }
    if (!std::isfinite(top) || top <= base)
        top = base + 1;
    const double step = TickStep(top - base);
    top = base + std::ceil((top - base) / step) * step;

    const QString axisTitle = m_log ? QStringLiteral("F_U") : QStringLiteral("U' %");
    int labelWidth = metrics.horizontalAdvance(axisTitle);
    for (double v = base; v <= top + step / 2; v += step)
        labelWidth = std::max(
            labelWidth, metrics.horizontalAdvance(QString::fromStdString(FormatFigure(v, 6))));
    const int legendHeight = 2 * line + 4;
    const QRect plot(labelWidth + 12, line + line / 2 + 4, width() - labelWidth - 24,
                     height() - legendHeight - 2 * line - line / 2 - 12);
    if (plot.width() < 40 || plot.height() < 40)
        return;
    auto y = [&](double v) {
        const double clamped = std::clamp(v, base, top);
        return plot.bottom() - (clamped - base) / (top - base) * plot.height();
    };

    painter.setPen(QColor(200, 200, 200));
    for (double v = base; v <= top + step / 2; v += step) {
        const double at = y(v);
        painter.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, at - line / 2.0, labelWidth + 6, line),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(FormatFigure(v, 6)));
        painter.setPen(QColor(200, 200, 200));
    }
    painter.setPen(Qt::black);
    // The axis title stands above the plot, clear of the tick labels beside it.
    painter.drawText(QRect(plot.left() + 4, 0, plot.width(), line), Qt::AlignLeft, axisTitle);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // Bars come in groups of four per level, in the order of UncertaintyBars.
    const int groups = static_cast<int>(m_bars.size() + 3) / 4;
    const double groupWidth = static_cast<double>(plot.width()) / groups;
    const double barWidth = groupWidth * 0.8 / 4;
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        const UncertaintyBar& bar = m_bars[i];
        const int group = static_cast<int>(i / 4);
        const int slot = static_cast<int>(i % 4);
        const double left = plot.left() + group * groupWidth + groupWidth * 0.1 + slot * barWidth;
        if (bar.Defined) {
            const QRectF shape(QPointF(left, y(bar.Value)), QPointF(left + barWidth, y(base)));
            painter.fillRect(shape, kBarColours[slot]);
            painter.setPen(Qt::black);
            painter.drawRect(shape);
            if (bar.HasWhiskers) {
                const double middle = left + barWidth / 2;
                const double cap = barWidth / 4;
                painter.drawLine(QPointF(middle, y(bar.Low)), QPointF(middle, y(bar.High)));
                painter.drawLine(QPointF(middle - cap, y(bar.Low)),
                                 QPointF(middle + cap, y(bar.Low)));
                painter.drawLine(QPointF(middle - cap, y(bar.High)),
                                 QPointF(middle + cap, y(bar.High)));
            }
        }
        if (slot == 0)
            painter.drawText(
                QRectF(plot.left() + group * groupWidth, plot.bottom() + 2, groupWidth, line),
                Qt::AlignCenter, QString::fromUtf8(LevelName(bar.Level).data()));
    }

    // The legend: two rows of two entries under the level names.
    const int legendTop = plot.bottom() + line + 8;
    const int entryWidth = plot.width() / 2;
    for (int slot = 0; slot < 4; ++slot) {
        const int x = plot.left() + (slot % 2) * entryWidth;
        const int yTop = legendTop + (slot / 2) * (line + 2);
        painter.fillRect(QRect(x, yTop + 2, line - 4, line - 4), kBarColours[slot]);
        painter.drawRect(QRect(x, yTop + 2, line - 4, line - 4));
        painter.drawText(QRect(x + line, yTop, entryWidth - line, line), Qt::AlignLeft,
                         QString::fromUtf8(kBarNames[slot]));
    }
}

} // namespace tulve
