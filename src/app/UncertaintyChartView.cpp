/*
 * Keeps the bars and the scale last given to SetBars and repaints the whole picture from them on
 * every paint event.
 */
#include "app/UncertaintyChartView.h"

#include <QPainter>

#include "chart/UncertaintyChartPainter.h"

namespace tulve {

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
    // This only schedules a repaint, so several calls before the next paint event can share one
    // painting.
    update();
}

void UncertaintyChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    PaintUncertaintyChart(painter, QRectF(rect()), m_bars, m_log);
}

} // namespace tulve
